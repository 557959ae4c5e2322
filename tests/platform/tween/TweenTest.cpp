// Single tweens: when they start and read their start value, what each kind
// writes, eases, loops, jumps and endless rotations, time scale.
#include <algorithm>
#include <functional>
#include <vector>

#include "TweenFixture.hpp"

using namespace Platform;
using TweenTesting::Near;

namespace {

class TweenTest : public TweenTesting::TweenFixture {};

// Makes a tween from its Update, as game code does.
struct Maker : Component {
  std::function<void()> make;
  void Update() override {
    if (make) make();
    make = nullptr;
  }
};

TEST_F(TweenTest, StartsAtTheNextTweenUpdateAndReadsItsStartValueThen) {
  float value = 0;
  Tween t = engine.Animate(value, 10.0f, 1.0f).WithEase(Ease::Linear);
  value = 2;  // changed after the tween was made: this is where it starts
  EXPECT_TRUE(t.IsActive());
  EXPECT_FALSE(t.IsPlaying());
  world.Step(0.25f);  // the first update reads 2 and already advances 0.25 s
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_NEAR(value, 4.0f, 1e-5f);
  Run(0.75f, 0.25f);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_FALSE(t.IsActive());

  // Made in an update callback: the same frame's tween update starts it.
  float other = 0;
  world.CreateGameObject("maker").AddComponent<Maker>().make = [&] {
    engine.Animate(other, 1.0f, 1.0f).WithEase(Ease::Linear);
  };
  world.Step(0.25f);  // start phase, Update makes it, tween update starts it
  EXPECT_NEAR(other, 0.25f, 1e-5f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheProjectMayChangeIt) {
  float a = 0, b = 0;
  engine.Animate(a, 1.0f, 1.0f);
  engine.SetDefaultEase(Ease::Linear);
  engine.Animate(b, 1.0f, 1.0f);
  Run(0.5f, 0.25f);
  EXPECT_NEAR(a, 0.75f, 1e-5f);  // out-quad at half time
  EXPECT_NEAR(b, 0.5f, 1e-5f);
}

// Every kind, half way and at the end, on a target whose parent is moved and
// scaled so that world and local values differ.
TEST_F(TweenTest, EachKindWritesItsValue) {
  Transform& parent = MakeTransform("parent", {10, 0, 0});
  parent.SetLocalScale(Vector3(2.0f));
  Transform& t = MakeTransform("t", {1, 1, 1}, &parent);  // world (12, 2, 2)
  float f = 0;
  Vector3 v3(0.0f);
  Vector4 colour(0, 0, 0, 1);

  struct Case {
    const char* name;
    std::function<Tween()> make;
    std::function<Vector4()> read;
    Vector4 half, end;
  };
  auto local = [&] { return Vector4(t.localPosition(), 0); };
  auto worldPos = [&] { return Vector4(t.position(), 0); };
  const Case cases[] = {
      {"move",
       [&] {
         return engine.Move(t, {14, 4, 2}, 1);
       },
       worldPos,
       {13, 3, 2, 0},
       {14, 4, 2, 0}},
      {"local move",
       [&] {
         return engine.LocalMove(t, {3, 1, -1}, 1);
       },
       local,
       {2, 1, 0, 0},
       {3, 1, -1, 0}},
      {"local move y",
       [&] { return engine.MoveAxis(t, 1, 3, 1, true); },
       local,
       {1, 2, 1, 0},
       {1, 3, 1, 0}},
      {"move x",
       [&] { return engine.MoveAxis(t, 0, 16, 1, false); },
       worldPos,
       {14, 2, 2, 0},
       {16, 2, 2, 0}},
      {"scale",
       [&] { return engine.Scale(t, Vector3(3), 1); },
       [&] { return Vector4(t.localScale(), 0); },
       {2, 2, 2, 0},
       {3, 3, 3, 0}},
      {"float",
       [&] { return engine.Animate(f, 8, 1); },
       [&] { return Vector4(f, 0, 0, 0); },
       {7, 0, 0, 0},
       {8, 0, 0, 0}},
      {"float accessor",
       [&] { return engine.Animate([&] { return f; }, [&](float x) { f = x; }, 2, 1); },
       [&] { return Vector4(f, 0, 0, 0); },
       {4, 0, 0, 0},
       {2, 0, 0, 0}},
      {"vector accessor",
       [&] {
         return engine.Animate([&] { return v3; }, [&](const Vector3& x) { v3 = x; },
                               Vector3(2, 4, 6), 1);
       },
       [&] { return Vector4(v3, 0); },
       {1, 2, 3, 0},
       {2, 4, 6, 0}},
      {"colour",
       [&] {
         return engine.Animate([&] { return colour; }, [&](const Vector4& c) { colour = c; },
                               Vector4(1, 0.5f, 0, 0), 1);
       },
       [&] { return colour; },
       {0.5f, 0.25f, 0, 0.5f},
       {1, 0.5f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.SetLocalPosition({1, 1, 1});
    t.SetLocalScale(Vector3(1.0f));
    f = 6;
    v3 = Vector3(0.0f);
    colour = Vector4(0, 0, 0, 1);
    c.make().WithEase(Ease::Linear);
    Run(0.5f, 0.25f);
    Vector4 v = c.read();
    EXPECT_TRUE(Near(Vector3(v), Vector3(c.half))) << "half way";
    EXPECT_NEAR(v.w, c.half.w, 1e-4f);
    Run(0.5f, 0.25f);
    v = c.read();
    EXPECT_TRUE(Near(Vector3(v), Vector3(c.end))) << "end";
    EXPECT_NEAR(v.w, c.end.w, 1e-4f);
  }
}

// A money text rises on y while code places it in x and z.
TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxesToOthers) {
  Transform& u = MakeTransform("u", {5, 0, 7});
  engine.MoveAxis(u, 1, 4, 1.0f, true).WithEase(Ease::Linear);
  Run(0.5f, 0.25f);
  u.SetLocalPosition({6, u.localPosition().y, 8});
  Run(0.5f, 0.25f);
  EXPECT_TRUE(Near(u.localPosition(), {6, 4, 8}));
}

// A jump lands exactly on its end point; the arc adds `power` to y at the
// middle of each hop, and the hops are equal.
TEST_F(TweenTest, JumpLandsOnItsEndAndArcsToItsHeight) {
  for (const int hops : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << hops << " hops");
    Transform& carrier = MakeTransform("carrier", {0, 5, 0});
    Transform& t = MakeTransform("piece", {0, 0, 0}, &carrier);
    const Vector3 end(1.8f, 0.0f, -0.5f);  // level with the start: y is the arc alone
    const float power = 2.0f;
    Tween jump = engine.Jump(t, end, power, hops, 0.6f, true).WithEase(Ease::Linear);
    std::vector<float> heights;
    while (jump.IsActive()) {
      world.Step(0.6f / 600.0f);
      heights.push_back(t.localPosition().y);
    }
    EXPECT_TRUE(Near(t.localPosition(), end));
    const size_t perHop = heights.size() / static_cast<size_t>(hops);
    for (size_t h = 0; h < static_cast<size_t>(hops); ++h) {
      auto first = heights.begin() + static_cast<std::ptrdiff_t>(h * perHop);
      auto top = std::max_element(first, first + static_cast<std::ptrdiff_t>(perHop));
      EXPECT_NEAR(*top, power, 1e-3f) << "hop " << h;
      EXPECT_NEAR(static_cast<float>(top - first) / static_cast<float>(perHop), 0.5f, 0.01f)
          << "hop " << h << " peaks off its middle";
    }
  }

  // A world jump under a moved parent lands on the world point.
  Transform& carrier = MakeTransform("carrier", {0, 5, 0});
  Transform& brick = MakeTransform("brick", {0, 0, 0}, &carrier);
  engine.Jump(brick, {3, 0, 1}, 3.0f, 1, 0.5f, false);
  Run(0.5f);
  EXPECT_TRUE(Near(brick.position(), {3, 0, 1}));
}

TEST_F(TweenTest, JumpArcIsAddedToAMovingHeight) {
  Transform& t = MakeTransform("t", {0, 0, 0});
  engine.Jump(t, {0, 2, 0}, 3.0f, 1, 1.0f, true).WithEase(Ease::Linear);
  Run(0.5f, 0.25f);
  EXPECT_NEAR(t.localPosition().y, 1.0f + 3.0f, 1e-4f);  // half the rise plus the full arc
  Run(0.5f, 0.25f);
  EXPECT_NEAR(t.localPosition().y, 2.0f, 1e-5f);
}

// Loop types on a 1 s linear 0 -> 1 tween with 3 loops, sampled mid-loop
// and at the end.
TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float at025, at125, at225, end;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 0.25f, 0.25f, 0.25f, 1.0f},
      {LoopType::Yoyo, 3, 0.25f, 0.75f, 0.25f, 1.0f},
      {LoopType::Yoyo, 2, 0.25f, 0.75f, 0.0f, 0.0f},  // an even yoyo ends at the start
      {LoopType::Incremental, 3, 0.25f, 1.25f, 2.25f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " x" << c.loops);
    float v = 0;
    int completions = 0;
    Tween t = engine.Animate(v, 1.0f, 1.0f).WithEase(Ease::Linear).Loop(c.loops, c.type).Then([&] {
      ++completions;
    });
    Run(0.25f, 0.05f);
    EXPECT_NEAR(v, c.at025, 1e-4f);
    Run(1.0f, 0.05f);
    EXPECT_NEAR(v, c.at125, 1e-4f);
    if (c.loops > 2) {
      Run(1.0f, 0.05f);
      EXPECT_NEAR(v, c.at225, 1e-4f);
    }
    Run(1.0f, 0.05f);
    EXPECT_NEAR(v, c.end, 1e-4f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, ALongFrameFinishesLoopsWithoutSkippingTheEnd) {
  float v = 0;
  int completions = 0;
  engine.Animate(v, 1.0f, 0.1f).Loop(3, LoopType::Incremental).Then([&] { ++completions; });
  world.Step(0.3f);  // exactly three loops in one frame
  EXPECT_FLOAT_EQ(v, 3.0f);
  EXPECT_EQ(completions, 1);
}

// The endless spins: a carrier turning -180 degrees per 4 s about y with
// full-angle incremental loops (45 deg/s), and a converter cylinder turning
// to (-90, 0, 0) in 0.4 s the shortest way, incrementally (225 deg/s). Over
// many loops each frame turns by the same angle about the same axis, and the
// pose matches the expected angle at every frame (no drift).
TEST_F(TweenTest, IncrementalEndlessRotationTurnsAtASteadyRate) {
  struct Case {
    const char* name;
    Vector3 endEuler;
    float duration;
    RotateMode mode;
    Vector3 axis;            // the spin axis
    float degreesPerSecond;  // signed about that axis
    float seconds;           // how long to watch
  };
  const Case cases[] = {
      {"carrier", {0, -180, 0}, 4.0f, RotateMode::FullAngle, {0, 1, 0}, -45.0f, 400.0f},
      {"cylinder", {-90, 0, 0}, 0.4f, RotateMode::Shortest, {1, 0, 0}, -225.0f, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = MakeTransform(c.name);
    Tween spin = engine.Rotate(t, c.endEuler, c.duration, c.mode, true)
                     .WithEase(Ease::Linear)
                     .Loop(-1, LoopType::Incremental);
    const float dt = 1.0f / 60.0f;
    const int frames = static_cast<int>(c.seconds / dt);
    float worst = 0;
    for (int i = 1; i <= frames; ++i) {
      world.Step(dt);
      const float angle = c.degreesPerSecond * dt * static_cast<float>(i);
      const Quaternion expected = Math::AngleAxis(std::fmod(angle, 360.0f), c.axis);
      worst = std::max(worst, Math::Angle(t.localRotation(), expected));
    }
    EXPECT_LT(worst, 0.05f) << "degrees off the steady spin";
    EXPECT_TRUE(spin.IsActive());
  }
}

TEST_F(TweenTest, ShortestRotationTakesTheShortWayAndFullAngleTheLongWay) {
  Transform& a = MakeTransform("a");
  Transform& b = MakeTransform("b");
  a.SetLocalEulerAngles({0, 10, 0});
  b.SetLocalEulerAngles({0, 10, 0});
  engine.Rotate(a, {0, 350, 0}, 1.0f, RotateMode::Shortest, true).WithEase(Ease::Linear);
  engine.Rotate(b, {0, 350, 0}, 1.0f, RotateMode::FullAngle, true).WithEase(Ease::Linear);
  Run(0.5f, 0.25f);
  EXPECT_LT(Math::Angle(a.localRotation(), Math::Euler(0, 0, 0)), 1e-2f);    // 10 -> 0 -> 350
  EXPECT_LT(Math::Angle(b.localRotation(), Math::Euler(0, 180, 0)), 1e-2f);  // 10 -> 180 -> 350
  Run(0.5f, 0.25f);
  EXPECT_LT(Math::Angle(a.localRotation(), Math::Euler(0, 350, 0)), 1e-2f);
  EXPECT_LT(Math::Angle(b.localRotation(), Math::Euler(0, 350, 0)), 1e-2f);

  // A world rotation under a turned parent ends at the world angles asked for.
  Transform& parent = MakeTransform("parent");
  parent.SetLocalEulerAngles({0, 90, 0});
  Transform& child = MakeTransform("child", {0, 0, 0}, &parent);
  engine.Rotate(child, {-20, 15, 20}, 0.3f, RotateMode::Shortest, false);
  Run(0.3f);
  EXPECT_LT(Math::Angle(child.rotation(), Math::Euler(-20, 15, 20)), 1e-2f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
  float scaled = 0, unscaled = 0;
  engine.Animate(scaled, 1.0f, 1.0f).WithEase(Ease::Linear);
  engine.Animate(unscaled, 1.0f, 1.0f).WithEase(Ease::Linear).UnscaledTime(true);
  world.time().timeScale = 0.5f;
  Run(1.0f, 0.05f);
  EXPECT_NEAR(scaled, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadAfterIt) {
  float v = 0;
  engine.Animate(v, 1.0f, 1.0f).WithEase(Ease::Linear).Delay(0.5f);
  Run(0.25f, 0.05f);
  v = 0.5f;  // moved during the delay: the tween starts from here
  Run(0.25f + 0.5f, 0.05f);
  EXPECT_NEAR(v, 0.75f, 1e-4f);
}

// Delayed calls run on unscaled time unless told otherwise: a paused game
// (time scale 0) does not hold them back.
TEST_F(TweenTest, DelayedCallsIgnoreTheTimeScaleByDefault) {
  struct Case {
    float timeScale;
    bool ignoreTimeScale;
    int expectedFrame;  // -1: never within 4 s
  };
  const Case cases[] = {
      {0.0f, true, 120}, {0.5f, true, 120}, {0.5f, false, 240}, {0.0f, false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "time scale " << c.timeScale << " ignore " << c.ignoreTimeScale);
    World w;
    w.time().timeScale = c.timeScale;
    int firedAt = -1;
    w.Service<TweenEngine>().After(
        2.0f, [&] { firedAt = w.time().frameCount; }, c.ignoreTimeScale);
    for (int i = 0; i < 240; ++i) w.Step(1.0f / 60.0f);
    EXPECT_EQ(firedAt, c.expectedFrame);
  }
}

}  // namespace
