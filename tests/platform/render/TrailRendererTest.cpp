// Trail renderers as a sold brick uses them: points laid while the object
// moves and the trail emits, none while it does not, old points dropping off.
#include <gtest/gtest.h>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/RenderRegistry.hpp"
#include "platform/render/TrailRenderer.hpp"

using namespace Platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TrailRendererTest : public ::testing::Test {
 protected:
  TrailRendererTest() {
    brick = &world.CreateGameObject("brick").AddComponent<TrailRenderer>();
    brick->SetTime(0.5f);
    brick->SetMinVertexDistance(0.1f);
  }
  // Moves the brick by `step` each frame for `frames` frames.
  void Fly(int frames, Vector3 step) {
    for (int i = 0; i < frames; ++i) {
      brick->transform().Translate(step);
      world.Step(kFrame);
    }
  }
  World world;
  TrailRenderer* brick = nullptr;
};

TEST_F(TrailRendererTest, LaysPointsAlongThePathWhileEmitting) {
  world.Step(kFrame);
  Fly(10, {0.2f, 0, 0});
  ASSERT_EQ(brick->positionCount(), 11);
  for (int i = 0; i < brick->positionCount(); ++i) {
    EXPECT_NEAR(brick->GetPosition(i).x, 0.2f * i, 1e-4f);
  }
  // Moves shorter than the vertex distance add nothing.
  Fly(3, {0.02f, 0, 0});
  EXPECT_EQ(brick->positionCount(), 11);
}

TEST_F(TrailRendererTest, AddsNothingWhileNotEmittingAndOldPointsDropOff) {
  brick->SetEmitting(false);
  Fly(20, {0.2f, 0, 0});
  EXPECT_EQ(brick->positionCount(), 0);

  brick->SetEmitting(true);  // the brick's sell flight starts
  Fly(60, {0.2f, 0, 0});
  // Only the last 0.5 s (30 frames) of points are left, the newest last.
  EXPECT_NEAR(brick->positionCount(), 31, 1);
  const double now = world.time().time;
  for (const auto& p : brick->points()) EXPECT_LE(now - p.time, 0.5 + 1e-6);
  EXPECT_NEAR(brick->points().back().position.x, brick->transform().position().x, 1e-5f);

  brick->SetEmitting(false);
  Fly(10, {0.2f, 0, 0});
  EXPECT_GT(brick->positionCount(), 0);  // what is there fades with age
  Fly(21, {0.2f, 0, 0});
  EXPECT_EQ(brick->positionCount(), 0);
}

TEST_F(TrailRendererTest, HidingThePooledObjectClearsItsTrail) {
  Fly(10, {0.2f, 0, 0});
  ASSERT_GT(brick->positionCount(), 0);
  EXPECT_EQ(RenderRegistry::Of(world).trailRenderers().size(), 1u);
  brick->gameObject().SetActive(false);
  EXPECT_EQ(brick->positionCount(), 0);
  EXPECT_TRUE(RenderRegistry::Of(world).trailRenderers().empty());
  // Back out of the pool somewhere else: the trail starts there.
  brick->transform().SetPosition({50, 0, 50});
  brick->gameObject().SetActive(true);
  world.Step(kFrame);
  ASSERT_EQ(brick->positionCount(), 1);
  EXPECT_EQ(brick->GetPosition(0), Vector3(50, 0, 50));
}

TEST_F(TrailRendererTest, WidthAndColourRunFromNewestToOldest) {
  brick->SetWidth(0.4f, 0.0f);
  brick->SetWidthMultiplier(2.0f);
  brick->SetColors(Color::white(), Color::clear());
  EXPECT_FLOAT_EQ(brick->WidthAt(0.0f), 0.8f);
  EXPECT_FLOAT_EQ(brick->WidthAt(0.5f), 0.4f);
  EXPECT_FLOAT_EQ(brick->WidthAt(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(brick->ColorAt(0.5f).a, 0.5f);
}

}  // namespace
