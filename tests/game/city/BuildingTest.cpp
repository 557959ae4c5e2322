// Buildings and their pieces: destroyed at the first piece beyond half,
// "OnBuildingDestroy" once, the collected piece gone 2.7 s later, released
// pieces resting on the ground or frozen after 3 s, and the level progress
// share with single-precision ties.
#include <gtest/gtest.h>

#include "game/city/Building.hpp"
#include "game/city/BuildingPiece.hpp"
#include "game/city/ProgressActor.hpp"
#include "game/levels/GameLevelActor.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "tests/game/PlayWorld.hpp"

using Game::Actors::Building;
using PlayTest::PlayWorld;

namespace {

// A building of `count` unit pieces in a column, standing on the origin
// (and a ground under it when asked), its piece model shown.
Building& PlaceBuilding(Platform::World& w, int count, bool ground = false) {
  // The ground box is 1 high and centred at -0.5, so its top face lies at y 0, just under the
  // column.
  if (ground) {
    Platform::GameObject& g = w.CreateGameObject("Ground");
    g.SetTag("Ground");
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<Platform::BoxCollider>().SetSize({50, 1, 50});
  }
  Platform::GameObject& root = w.CreateGameObject("Building");
  auto& building = root.AddComponent<Building>();
  Platform::GameObject& whole = w.CreateGameObject("Whole", &root.transform());
  Platform::GameObject& model = w.CreateGameObject("Pieces", &root.transform());
  building.buildingWhole = whole;
  building.buildingPiece = model;
  // Three pieces get their centres at 0.5, 1.7 and 2.9. With boxes of 0.9 that leaves gaps of 0.3,
  // so neighbours start without touching.
  for (int i = 0; i < count; ++i) {
    Platform::GameObject& p = w.CreateGameObject("Piece", &model.transform());
    p.SetTag("BuildingPiece");
    p.transform().SetLocalPosition({0, 0.5f + 1.2f * static_cast<float>(i), 0});
    // The body and both colliders are added before the BuildingPiece. Nothing here assigns its rb,
    // meshCollider or onGroundedCollider, so the piece has to find them on its own object.
    p.AddComponent<Platform::RigidBody>();
    p.AddComponent<Platform::MeshCollider>().SetBox({0.9f, 0.9f, 0.9f});
    p.AddComponent<Platform::BoxCollider>().SetSize({0.9f, 0.9f, 0.9f});
    auto& piece = p.AddComponent<BuildingPiece>();
    // The link goes both ways: the piece reports its destruction through this reference, and the
    // building reaches its pieces through the list.
    piece.connectedBuidling = building;
    building.pieces.push_back(piece);
  }
  return building;
}

// Copies the list as plain pointers. The building drops pieces from its own list as they are
// destroyed, so an index into that list would shift during a loop.
std::vector<BuildingPiece*> Pieces(const Building& b) {
  std::vector<BuildingPiece*> out;
  for (const auto& p : b.pieces) out.push_back(p.Get());
  return out;
}

}  // namespace

TEST(BuildingTest, DestroyedAtTheFirstPieceBeyondHalfAndOnlyOnce) {
  struct Case {
    int pieces;
    int destroyedAt;
  };
  // Exactly half is not enough: 5 of 10 leaves the building standing and the 6th breaks it, while
  // for 9 the half is 4.5 and the 5th is the first beyond it. With no pieces half is 0, so the
  // first one counted is enough.
  const Case cases[] = {{10, 6}, {9, 5}, {1, 1}, {2, 2}, {0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    Building* building = nullptr;
    Building* other = nullptr;
    PlayWorld scene([&](Platform::World& w) {
      building = &PlaceBuilding(w, c.pieces);
      other = &PlaceBuilding(w, 1);  // lends a piece to the empty building
    });
    building->OnTornadoInteraction();
    EXPECT_TRUE(building->AbleToBreak());
    EXPECT_FALSE(building->buildingWhole->IsActiveSelf());
    EXPECT_TRUE(building->buildingPiece->IsActiveSelf());
    scene.world.Step(PlayTest::kFrame);
    std::vector<BuildingPiece*> pieces = Pieces(*building);
    if (pieces.empty()) pieces = Pieces(*other);
    // The loop goes on past the break, so the pieces collected afterwards must still raise the
    // count without a second event. The empty building uses the direct call because a borrowed
    // piece's OnDestruction would be counted by the building it is linked to.
    for (int n = 1; n <= static_cast<int>(pieces.size()); ++n) {
      BuildingPiece& piece = *pieces[static_cast<size_t>(n - 1)];
      // The empty building counts a piece that is not its own.
      c.pieces == 0 ? building->IncreasePieceCount(piece) : piece.OnDestruction();
      EXPECT_EQ(scene.listener->Count("OnBuildingDestroy"), n >= c.destroyedAt ? 1 : 0)
          << "after piece " << n;
    }
    EXPECT_EQ(building->destroyedPieceCount, static_cast<int>(pieces.size()));
    EXPECT_TRUE(building->isReleased);
    EXPECT_TRUE(building->pieces.empty());
  }
}

TEST(BuildingTest, TheJumpTargetStaysOffTheCarriersAxis) {
  struct Case {
    float jx, jz, x, z;
  };
  // An offset closer to the axis than 0.5 is replaced by a fixed side, x by 0.5 and z by -0.5,
  // whatever its sign: -0.2 becomes 0.5. Values at exactly 0.5 or -0.5 and beyond pass unchanged.
  const Case cases[] = {{0.2f, 0.2f, 0.5f, -0.5f},  {-0.2f, -0.49f, 0.5f, -0.5f},
                        {0.5f, -0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f, 0.5f},
                        {1.8f, -1.8f, 1.8f, -1.8f}, {0.0f, 0.0f, 0.5f, -0.5f}};
  for (const Case& c : cases) {
    const Platform::Vector3 t = BuildingPiece::JumpTarget(c.jx, 3, c.jz);
    EXPECT_EQ(t, Platform::Vector3(c.x, 3, c.z)) << c.jx << ", " << c.jz;
  }
}

TEST(BuildingTest, ACollectedPieceFliesAndIsGoneAfterTwoPointSevenSeconds) {
  Building* building = nullptr;
  // One piece of 4 is below half, so the building stays unreleased and the 3 s freeze plays no
  // part here.
  PlayWorld scene([&](Platform::World& w) { building = &PlaceBuilding(w, 4); });
  building->OnTornadoInteraction();
  scene.world.Step(PlayTest::kFrame);
  BuildingPiece* piece = building->pieces[0].Get();
  // The Ref turns false once the object is destroyed. The plain piece pointer cannot tell, so it
  // is not used after the wait.
  Platform::Ref<Platform::GameObject> object = piece->gameObject();
  piece->OnDestruction();
  EXPECT_TRUE(piece->isDead);
  EXPECT_FALSE(piece->meshCollider->enabled());
  EXPECT_FALSE(piece->onGroundedCollider->enabled());
  EXPECT_TRUE(piece->rb->isKinematic());
  scene.Seconds(2.6f);
  EXPECT_TRUE(object) << "still flying at 2.6 s";
  scene.Seconds(0.2f);
  EXPECT_FALSE(object) << "gone by 2.8 s";
}

TEST(BuildingTest, ReleasedPiecesRestOnTheGroundOrFreezeAfterThreeSeconds) {
  for (bool ground : {true, false}) {
    SCOPED_TRACE(ground ? "on ground" : "no ground");
    Building* building = nullptr;
    PlayWorld scene([&](Platform::World& w) { building = &PlaceBuilding(w, 3, ground); });
    building->OnTornadoInteraction();
    scene.world.Step(PlayTest::kFrame);
    BuildingPiece* bottom = building->pieces[0].Get();
    BuildingPiece* top = building->pieces[2].Get();
    // Until the release the pieces are kinematic, which is what keeps a column with gaps in it
    // from falling together.
    EXPECT_TRUE(top->rb->isKinematic()) << "standing";
    bottom->OnDestruction();
    // The bottom piece has left the list, so index 0 is now the middle one. Two destroyed is
    // beyond 1.5, half of 3, and the top piece is released.
    building->pieces[0]->OnDestruction();  // the second of 3: destroyed
    ASSERT_TRUE(building->isReleased);
    EXPECT_FALSE(top->rb->isKinematic()) << "released: it falls";
    // The two waits end at 2.5 s and 3.1 s, one on each side of the freeze. A piece grounded at
    // the first check got there by touching the ground, and one grounded only at the second was
    // stopped by the timer.
    scene.Seconds(2.5f);
    EXPECT_EQ(top->isGrounded, ground) << "on the ground it rests within 3 s";
    scene.Seconds(0.6f);
    EXPECT_TRUE(top->isGrounded);
    EXPECT_TRUE(top->rb->isKinematic());
    EXPECT_TRUE(top->onGroundedCollider->enabled());
    if (!ground) {
      EXPECT_LT(top->transform().position().y, 0) << "frozen mid-fall";
    }
    // Collected after its release: counted, listed no more, no second event.
    top->OnDestruction();
    EXPECT_EQ(building->destroyedPieceCount, 3);
    EXPECT_TRUE(building->pieces.empty());
    EXPECT_EQ(scene.listener->Count("OnBuildingDestroy"), 1);
  }
}

// A released piece collected while it falls is the tornado's: neither the
// 3 s freeze nor a touch of the ground turns its colliders back on (a live
// collider would let it be collected, counted and paid again).
TEST(BuildingTest, APieceCollectedInMidAirIsNeverFrozen) {
  Building* building = nullptr;
  PlayWorld scene([&](Platform::World& w) { building = &PlaceBuilding(w, 3); });
  building->OnTornadoInteraction();
  scene.world.Step(PlayTest::kFrame);
  BuildingPiece* top = building->pieces[2].Get();
  // The same call twice takes the bottom piece and then the middle one, as the list closes up
  // after the first.
  building->pieces[0]->OnDestruction();
  building->pieces[0]->OnDestruction();
  ASSERT_TRUE(building->isReleased);
  scene.Seconds(1.0f);
  ASSERT_FALSE(top->isGrounded) << "no ground: still falling";
  top->OnDestruction();
  scene.Seconds(2.3f);  // past the freeze at 3 s, before it is gone at 3.7 s
  ASSERT_TRUE(top->gameObject().IsActiveSelf());
  EXPECT_FALSE(top->onGroundedCollider->enabled()) << "the 3 s freeze passed it by";
  top->HitGroundRoutine();  // as a touch of the ground on its way would
  EXPECT_FALSE(top->isGrounded);
  EXPECT_FALSE(top->onGroundedCollider->enabled());
  EXPECT_FALSE(top->meshCollider->enabled());
  EXPECT_TRUE(top->rb->isKinematic());
  // Two before the release and the top one after it. The ground touch above added nothing.
  EXPECT_EQ(building->destroyedPieceCount, 3);
}

TEST(BuildingTest, TheThreeSecondFreezeRunsOnUnscaledTime) {
  Building* building = nullptr;
  PlayWorld scene([&](Platform::World& w) { building = &PlaceBuilding(w, 1); });
  building->OnTornadoInteraction();
  scene.world.Step(PlayTest::kFrame);
  BuildingPiece* piece = building->pieces[0].Get();
  // Released directly, without breaking the building, so the 3 s start here. With no ground and no
  // movement, the delayed call is the only thing that can set isGrounded.
  piece->ReleasePiece();
  scene.world.time().timeScale = 0;  // the game paused: nothing falls
  scene.Seconds(2.9f);
  EXPECT_FALSE(piece->isGrounded);
  scene.Seconds(0.2f);
  EXPECT_TRUE(piece->isGrounded) << "a paused game does not hold the delayed call back";
}

TEST(ProgressActorTest, FinishesAtTheShareWithSinglePrecisionTies) {
  struct Case {
    int total;
    float share;
    int finishesAt;  // destroyed buildings; 0: at start-up
  };
  // The share is compared in single precision, where 8/10 equals 0.8f and finishes the level. In
  // double precision 0.8f is slightly more than 0.8, and the finish would slip to the 9th
  // building. For 6 buildings, 4/6 is too little and 5/6 is enough.
  const Case cases[] = {{10, 0.8f, 8}, {10, 0.7f, 7}, {3, 1.0f, 3}, {6, 0.8f, 5}, {10, 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.total) + " at " + std::to_string(c.share));
    auto tuning = PlayTest::ShippedSettings();
    tuning->GameFinishPercentage = c.share;
    Game::Actors::ProgressActor* progress = nullptr;
    PlayWorld scene(
        [&](Platform::World& w) {
          // No buildings are placed: the actor takes its total from BuildingCount, and the
          // listener pushes the events. The level must be assigned before the first step, in which
          // the actor reads it.
          auto& level = w.CreateGameObject("Level").AddComponent<Game::Actors::GameLevelActor>();
          level.BuildingCount = c.total;
          PlayTest::LevelManagerOf(w).levelActor = level;
          progress = &w.CreateGameObject("Progress").AddComponent<Game::Actors::ProgressActor>();
        },
        tuning);
    EXPECT_EQ(progress->totalBuildingCount, c.total);
    ASSERT_EQ(scene.listener->shares.size(), 1u);
    EXPECT_EQ(scene.listener->shares[0], 0.0f);
    for (int n = 1; n <= c.total; ++n) {
      scene.listener->Push("OnBuildingDestroy");
      EXPECT_EQ(scene.listener->shares.back(), static_cast<float>(n) / static_cast<float>(c.total));
      // FinishLevel is pushed again for each building after the share is reached: with 8 of 10
      // needed, the 10th makes it 3. A share of 0 has already pushed one at start-up, so the first
      // building makes 2.
      const int expectedFinishes = n >= c.finishesAt ? n - c.finishesAt + 1 : 0;
      EXPECT_EQ(scene.listener->Count("FinishLevel"), expectedFinishes) << n << " destroyed";
    }
    EXPECT_EQ(scene.log.Count(Platform::LogType::Info, "building destroed"), c.total);
  }
}

TEST(ProgressActorTest, InitLevelResetsTheCountAndPushesNothing) {
  PlayWorld scene([&](Platform::World& w) {
    auto& level = w.CreateGameObject("Level").AddComponent<Game::Actors::GameLevelActor>();
    level.BuildingCount = 10;
    PlayTest::LevelManagerOf(w).levelActor = level;
    w.CreateGameObject("Progress").AddComponent<Game::Actors::ProgressActor>();
  });
  scene.listener->Push("OnBuildingDestroy");
  scene.listener->Push("OnBuildingDestroy");
  // The three shares are the one from start-up and the two from the buildings. InitLevel adds
  // none, and the next building gives 1/10 instead of 3/10.
  scene.listener->Push("InitLevel");
  EXPECT_EQ(scene.listener->shares.size(), 3u);
  scene.listener->Push("OnBuildingDestroy");
  EXPECT_EQ(scene.listener->shares.back(), 0.1f);
}
