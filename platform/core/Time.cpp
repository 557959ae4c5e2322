/*
 * Reads and writes the current World's TimeState, looked up afresh on every call, so a result
 * belongs to whichever World is current at that moment. The clocks stay doubles in the state and
 * are narrowed to float only on return.
 */
#include "platform/core/Time.hpp"

#include "platform/core/World.hpp"

namespace Platform::Time {
namespace {
TimeState& T() {
  return World::Current().time();
}
}  // namespace

float deltaTime() {
  return T().deltaTime;
}
float unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
float fixedDeltaTime() {
  return T().fixedDeltaTime;
}
float timeScale() {
  return T().timeScale;
}
void SetTimeScale(float scale) {
  // A negative scale is stored as 0.
  T().timeScale = scale < 0 ? 0 : scale;
}
float time() {
  return static_cast<float>(T().time);
}
float unscaledTime() {
  return static_cast<float>(T().unscaledTime);
}
float RealSecondsSinceStart() {
  return static_cast<float>(T().realtime);
}
int frameCount() {
  return T().frameCount;
}
int targetFrameRate() {
  return T().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
  T().targetFrameRate = fps;
}

}  // namespace Platform::Time
