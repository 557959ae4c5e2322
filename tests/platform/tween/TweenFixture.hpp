#pragma once
// A fresh World with its tween engine, a capturing log and helpers to make
// transforms and step time, shared by the tween tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "platform/tween/Tweens.hpp"

namespace TweenTesting {

using namespace Platform;

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-4f) {
  if (std::abs(actual.x - expected.x) <= tolerance &&
      std::abs(actual.y - expected.y) <= tolerance && std::abs(actual.z - expected.z) <= tolerance)
    return ::testing::AssertionSuccess();
  auto str = [](const Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
  };
  return ::testing::AssertionFailure()
         << str(actual) << " is not within " << tolerance << " of " << str(expected);
}

class TweenFixture : public ::testing::Test {
 protected:
  Transform& MakeTransform(const std::string& name = "t", Vector3 position = Vector3(0.0f),
                           Transform* parent = nullptr) {
    Transform& t = world.CreateGameObject(name, parent).transform();
    t.SetLocalPosition(position);
    return t;
  }
  // Steps whole frames of `dt` covering `seconds`.
  void Run(float seconds, float dt = 1.0f / 60.0f) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) world.Step(dt);
  }
  int Errors() const { return log.Count(LogType::Error); }

  CapturingLogSink log;
  World world;
  TweenEngine& engine = world.Service<TweenEngine>();
};

}  // namespace TweenTesting
