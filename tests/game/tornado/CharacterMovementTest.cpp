// Tornado movement: the speed formula, the boundary look-ahead that blocks a
// whole step, the four bones' lean rates, and nothing before play.
#include <gtest/gtest.h>

#include <cmath>

#include "base/flow/GameManager.hpp"
#include "game/tornado/CharacterMovement.hpp"
#include "platform/core/Math.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/LayerMask.hpp"
#include "tests/game/PlayWorld.hpp"

using Game::Actors::CharacterMovement;
using Platform::Vector3;
using PlayTest::kFrame;
using PlayTest::PlayWorld;

namespace {

constexpr float kBaseSpeed = 80;

struct Tornado {
  explicit Tornado(std::function<void(Platform::World&)> extra = {})
      : scene([&](Platform::World& w) {
          Platform::LayerMask::SetLayerName(8, "MapBoundary");
          w.CreateGameObject("GameManager").AddComponent<Vantorel::Managers::GameManager>();
          Platform::GameObject& root = w.CreateGameObject("Tornado");
          movement = &root.AddComponent<CharacterMovement>();
          movement->playerTransform = root.transform();
          movement->playerBaseSpeed = kBaseSpeed;
          // Side by side, so each bone's own rate shows (in the tornado's
          // model they are chained, and a child also turns with its parent).
          Platform::Ref<Platform::Transform>* bones[4] = {&movement->bone1, &movement->bone2,
                                                          &movement->bone3, &movement->bone4};
          for (auto* bone : bones) {
            Platform::GameObject& b = w.CreateGameObject("Bone", &root.transform());
            *bone = b.transform();
          }
          if (extra) extra(w);
        }) {}
  void Steer(float vertical, float horizontal) {
    scene.listener->Push("SetJoystickData", vertical, horizontal);
  }
  Vector3 Position() const { return movement->transform().position(); }

  CharacterMovement* movement = nullptr;
  PlayWorld scene;
};

// A boundary wall whose face is at z = 2.
void Wall(Platform::World& w) {
  Platform::GameObject& wall = w.CreateGameObject("Wall");
  wall.SetLayer(Platform::LayerMask::NameToLayer("MapBoundary"));
  wall.transform().SetPosition({0, 0, 2.5f});
  wall.AddComponent<Platform::BoxCollider>().SetSize({20, 3, 1});
}

}  // namespace

TEST(CharacterMovementTest, BeforePlayTheSteeringIsKeptButNothingMoves) {
  Tornado t;
  t.Steer(1, 0);
  t.scene.Seconds(0.5f);
  EXPECT_EQ(t.movement->verticalValue, 1);
  EXPECT_EQ(t.Position(), Vector3(0, 0, 0));
  t.movement->SetCanMove(true);
  t.scene.world.Step(kFrame);
  EXPECT_GT(t.Position().z, 0);
}

TEST(CharacterMovementTest, OneStepCoversBaseSpeedTimesTheGainsTimesTheFrame) {
  struct Case {
    int power;
    float vertical, horizontal;
  };
  const float d = std::sqrt(0.5f);
  const Case cases[] = {{0, 1, 0}, {2, 1, 0}, {0, d, d}, {3, 0, -1}};
  for (const Case& c : cases) {
    Tornado t;
    t.scene.player().powerUpgradeLevel = c.power;
    t.movement->SetCanMove(true);
    t.Steer(c.vertical, c.horizontal);
    const Vector3 before = t.Position();
    t.scene.world.Step(kFrame);
    const float p = 0.1f;
    const float expected = kBaseSpeed * (1 + p * static_cast<float>(c.power)) * p * kFrame;
    const Vector3 step = t.Position() - before;
    EXPECT_NEAR(glm::length(step), expected, 1e-5f) << "power " << c.power;
    EXPECT_EQ(step.y, 0);
    EXPECT_NEAR(step.x / glm::length(step), c.horizontal, 1e-5f);
  }
}

TEST(CharacterMovementTest, TheLookAheadBlocksTheWholeStepUntilSteeredAway) {
  Tornado t(Wall);
  t.movement->SetCanMove(true);
  t.Steer(1, 0);
  t.scene.Seconds(3);
  // The last free step may carry the look-ahead sphere into the wall by at
  // most one step; the next one is blocked.
  const float stopped = t.Position().z;
  const float step = kBaseSpeed * 0.1f * kFrame;
  EXPECT_GT(stopped + 1 + 0.5f, 2.0f);
  EXPECT_LE(stopped + 1 + 0.5f, 2.0f + step + 1e-4f);
  EXPECT_GT(stopped, 0.2f);
  const auto lean = t.movement->bone1->rotation();
  t.scene.world.Step(kFrame);
  EXPECT_EQ(t.Position().z, stopped) << "blocked: no translation";
  EXPECT_EQ(t.movement->bone1->rotation(), lean) << "blocked: no change of lean";
  // Released with the look-ahead point on the tornado itself: still free.
  t.Steer(-1, 0);
  t.scene.world.Step(kFrame);
  EXPECT_LT(t.Position().z, stopped) << "steering away moves in the same frame";
}

TEST(CharacterMovementTest, BonesLeanAndStraightenAtTheirOwnRates) {
  Tornado t;
  t.movement->SetCanMove(true);
  t.Steer(1, 0);
  t.scene.Seconds(2);  // every bone has reached its lean
  const float leans[4] = {40, 30, 20, 10};
  const float rates[4] = {80, 60, 40, 40};
  const Platform::Ref<Platform::Transform> bones[4] = {t.movement->bone1, t.movement->bone2,
                                                       t.movement->bone3, t.movement->bone4};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(Platform::Math::Angle(bones[k]->rotation(), Platform::Math::Identity()), leans[k],
                1e-2f)
        << "bone " << k + 1;
    // Forward input tips the bone's top towards +z.
    EXPECT_GT((bones[k]->rotation() * Platform::Math::Up).z, 0);
  }
  t.Steer(0, 0);
  t.scene.world.Step(kFrame);
  for (int k = 0; k < 4; ++k) {
    const float angle = Platform::Math::Angle(bones[k]->rotation(), Platform::Math::Identity());
    EXPECT_NEAR(angle, leans[k] - rates[k] * kFrame, 2e-2f) << "bone " << k + 1;
  }
  const Vector3 parked = t.Position();
  t.scene.Seconds(2);
  EXPECT_EQ(t.Position(), parked) << "released: it stays";
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(Platform::Math::Angle(bones[k]->rotation(), Platform::Math::Identity()), 0, 1e-3f);
  }
}

// The funnel leans into its way, also sideways and at a slant: each bone's
// top tips along the steered direction, never against it or across it.
TEST(CharacterMovementTest, TheFunnelLeansIntoEveryDirectionItIsSteered) {
  const Vector3 ways[] = {{0, 0, 1},  {0, 0, -1},      {1, 0, 0},
                          {-1, 0, 0}, {0.6f, 0, 0.8f}, {-0.8f, 0, 0.6f}};
  for (const Vector3& way : ways) {
    SCOPED_TRACE(std::to_string(way.x) + ", " + std::to_string(way.z));
    Tornado t;
    t.movement->SetCanMove(true);
    t.Steer(way.z, way.x);  // vertical is along z, horizontal along x
    t.scene.Seconds(2);
    for (const auto& bone :
         {t.movement->bone1, t.movement->bone2, t.movement->bone3, t.movement->bone4}) {
      const Vector3 top = bone->rotation() * Platform::Math::Up;
      const Vector3 tip = Platform::Math::Normalize(Vector3(top.x, 0, top.z));
      EXPECT_GT(tip.x * way.x + tip.z * way.z, 0.99f)
          << "tips towards [" << tip.x << ", " << tip.z << "]";
    }
  }
}
