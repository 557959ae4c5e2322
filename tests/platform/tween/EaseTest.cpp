// Ease curves: exact endpoints, known midpoints, and which curves overshoot.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween/Ease.hpp"

using namespace Platform;

namespace {

// Tweens land exactly on their end values only if every curve is exactly 0
// and 1 at the ends; the back and elastic curves are the only ones allowed
// to leave [0, 1] in between.
TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndOnlyBackAndElasticOvershoot) {
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
    EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);  // clamped
    EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
    float lo = 0, hi = 1;
    for (int k = 1; k < 1000; ++k) {
      const float v = EvaluateEase(ease, static_cast<float>(k) / 1000.0f);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    const std::string_view name = EaseName(ease);
    const bool overshoots = name.find("Back") != name.npos || name.find("Elastic") != name.npos;
    EXPECT_EQ(overshoots, lo < -1e-3f || hi > 1.0f + 1e-3f) << "range [" << lo << ", " << hi << "]";
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},        {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::InExpo, 0.5f, 1.0f / 32.0f},
      {Ease::InOutCirc, 0.5f, 0.5f},      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
      {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::InOutBack, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
  }
}

}  // namespace
