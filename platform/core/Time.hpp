#pragma once
// Frame time. Each World keeps a TimeState; the static Time functions read the
// current World's, as game code reads "the" time.
//
// deltaTime is the scaled frame time clamped to maximumDeltaTime (1/3 s);
// inside fixed-update callbacks it is fixedDeltaTime. Headless worlds step a
// fixed frame time and advance the real-time clock by it, so runs are
// reproducible; a windowed world reads the steady clock.
namespace Platform {

struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1;
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // unscaled seconds since start
  double realtime = 0;      // real seconds since start (monotonic)
  int frameCount = 0;
  int targetFrameRate = -1;  // -1: vsync in a window, unlimited headless
  bool inFixedStep = false;
};

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
float time();
float unscaledTime();
float RealSecondsSinceStart();
int frameCount();
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Time

}  // namespace Platform
