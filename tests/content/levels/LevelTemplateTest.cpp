// The level template builds the whole city of a level file: what the
// tornado, the physics and the renderer rely on (tags, the boundary layer,
// kinematic standing pieces, a fresh tornado at the start, the progress
// total, a mesh and a material on everything drawn).
#include <gtest/gtest.h>

#include "content/levels/LevelFile.hpp"
#include "game/city/Building.hpp"
#include "game/city/BuildingPiece.hpp"
#include "game/city/ProgressActor.hpp"
#include "game/economy/MoneyConverter.hpp"
#include "game/economy/SellArea.hpp"
#include "game/tornado/CharacterMovement.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "tests/content/CityGame.hpp"

// Takes one shipped file through loading, the template and a world. Most expected numbers come
// from the file itself, so the tutorial's city can grow without a change here; the four walls and
// the absent upgrade area are fixed.
TEST(LevelTemplateTest, BuildsTheWholeCityOfTheTutorialFile) {
  Platform::CapturingLogSink log;
  Content::ContentReport report;
  bool exists = false;
  auto file = Content::LevelFile::Load("Tutorial", report, exists);
  // Everything below reads file->city, so a failed load has to end the test here.
  ASSERT_TRUE(file);
  PlayTest::CityGame game(file->city);
  Platform::World& w = game.world;

  const auto buildings = game.buildings();
  ASSERT_EQ(buildings.size(), file->city.buildings.size());
  int pieces = 0;
  for (Game::Actors::Building* b : buildings) {
    EXPECT_TRUE(b->gameObject().HasTag("Building"));
    EXPECT_TRUE(b->Get<Platform::Collider>()->isTrigger());
    EXPECT_FALSE(b->buildingPiece->IsActiveSelf()) << "the piece model waits";
    // The parent was just seen to be inactive, yet its pieces must be found all the same, or the
    // total below would come out too small.
    for (auto* piece : b->buildingPiece->FindAllInChildren<BuildingPiece>(true)) {
      EXPECT_TRUE(piece->gameObject().HasTag("BuildingPiece"));
      EXPECT_TRUE(piece->Get<Platform::RigidBody>()->isKinematic());
      // The link back has to name the building whose model holds the piece, not merely some
      // building.
      EXPECT_EQ(piece->ConnectedBuilding(), b);
      ++pieces;
    }
  }
  int filePieces = 0;
  // The three numbers are the piece grid's sides, so their product is the piece count: a grid of
  // 2, 3 and 2 stands for 12 pieces.
  for (const auto& b : file->city.buildings) filePieces += b.pieces[0] * b.pieces[1] * b.pieces[2];
  EXPECT_EQ(pieces, filePieces) << "every piece of the file's grids is built";

  const int boundary = Platform::LayerMask::NameToLayer("MapBoundary");
  int walls = 0;
  // The comparison counts as 0 or 1, so the sum is the number of objects on the boundary layer.
  for (Platform::GameObject* o : w.AllGameObjects()) walls += o->layer() == boundary;
  EXPECT_EQ(walls, 4);
  ASSERT_NE(w.FindWithTag("Ground"), nullptr);
  EXPECT_NE(w.FindWithTag("SellArea")->Get<SellArea>(), nullptr);
  EXPECT_NE(w.FindFirst<MoneyConverter>(), nullptr);
  EXPECT_EQ(w.FindWithTag("UpgradeArea"), nullptr) << "the file has none";

  auto& tornado = game.tornado();
  EXPECT_EQ(tornado.transform().position(), file->city.tornadoStart);
  EXPECT_FALSE(tornado.characterMovement->CanMove()) << "fresh: not armed before play";
  EXPECT_EQ(w.FindFirst<Game::Actors::ProgressActor>()->totalBuildingCount,
            static_cast<int>(file->city.buildings.size()));

  for (Platform::MeshView* view : w.FindAll<Platform::MeshView>()) {
    EXPECT_NE(view->material(), nullptr) << view->gameObject().name() << " has no material";
  }
  // The sink was in place before the file was loaded, so this covers errors logged while reading
  // as well as while building.
  EXPECT_EQ(log.Count(Platform::LogType::Error), 0);
}
