// The view from above in the program's scene, headless: the key O switches
// the main camera to straight above the whole city and back to the play
// camera, which then stands exactly where it stood; the markers name the
// level's start and every building's power while the view shows (the
// buildings' own POWER labels quiet), and the level's fog is held off.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/ContentWatch.hpp"
#include "app/OverviewKey.hpp"
#include "content/GameContent.hpp"
#include "content/scene/OverviewBuilder.hpp"
#include "content/scene/PermanentScene.hpp"
#include "game/camera/CameraManager.hpp"
#include "game/camera/CityOverview.hpp"
#include "game/city/Building.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/ui/WorldText.hpp"

namespace {

using Platform::Vector3;

struct ShippedRun {
  ShippedRun() {
    Platform::Screen::Of(world).Resize(540, 960);
    world.LoadFirstScene([&](Platform::World& w) {
      Content::PermanentScene::Build(w, content);
      overview = &Content::OverviewBuilder::Build(w);
      w.CreateGameObject("OverviewKey").AddComponent<App::OverviewKey>().overview = *overview;
      watch = &w.CreateGameObject("ContentWatch").AddComponent<App::ContentWatch>();
    });
    world.StepFrames(60);  // the level built, the play camera settled on the tornado
  }
  void PressO() {
    auto& input = Platform::InputService::Of(world);
    input.Queue(Platform::InputEvent::KeyDown(Platform::Key::O));
    world.Step(1.0f / 60);
    input.Queue(Platform::InputEvent::KeyUp(Platform::Key::O));
    world.Step(1.0f / 60);
  }
  const Platform::Transform& eye() { return Platform::Camera::MainOf(world)->transform(); }
  // Texts shown now (enabled on active objects) under `root`.
  static int Shown(const Platform::GameObject& root, const std::string& text) {
    int n = 0;
    for (const auto* label : root.FindAllInChildren<Platform::WorldText>(true))
      n += label->isVisible() && label->text() == text;
    return n;
  }

  Platform::CapturingLogSink log;
  Content::GameContent content = Content::GameContent::Load();
  Platform::World world;
  CityOverview* overview = nullptr;
  App::ContentWatch* watch = nullptr;
};

float Distance(const Vector3& a, const Vector3& b) {
  return glm::length(a - b);
}

TEST(OverviewCameraTest, TheKeySwitchesToAboveTheCityAndBackToThePlayCamera) {
  ShippedRun game;
  const Vector3 playAt = game.eye().position();
  const Platform::Quaternion playTurn = game.eye().rotation();
  ASSERT_FALSE(game.overview->IsShown());

  game.PressO();
  ASSERT_TRUE(game.overview->IsShown());
  // The first lesson's city: 72 m square walls 1 m thick and 3 m high.
  const CityOverview::Outline walls{{-37, -37}, {37, 37}, 3};
  EXPECT_EQ(game.overview->outline().min, walls.min);
  EXPECT_EQ(game.overview->outline().max, walls.max);
  const Vector3 above = CityOverview::PlaceAbove(walls, 60, 540.0f / 960.0f);
  EXPECT_LT(Distance(game.eye().position(), above), 1e-3f);
  EXPECT_GT(above.y, 60.0f);
  // Looking straight down, x to the right and north at the top.
  EXPECT_LT(Distance(game.eye().forward(), {0, -1, 0}), 1e-4f);
  EXPECT_LT(Distance(game.eye().right(), {1, 0, 0}), 1e-4f);
  EXPECT_LT(Distance(game.eye().up(), {0, 0, 1}), 1e-4f);

  game.PressO();
  EXPECT_FALSE(game.overview->IsShown());
  EXPECT_LT(Distance(game.eye().position(), playAt), 1e-3f);
  EXPECT_LT(glm::length(game.eye().rotation() - playTurn), 1e-4f);
  // The game's own camera slot is as it was.
  EXPECT_EQ(CameraManager::Instance()->currentCameraType, CameraTypes::PlayerCamera);
  EXPECT_EQ(CameraManager::Instance()->CurrentCamera().Get(),
            CameraManager::Instance()->cameras[0].Get());
}

TEST(OverviewCameraTest, MarkersAndPowersShowOnlyWithTheView) {
  ShippedRun game;
  auto buildings = game.world.FindAll<Game::Actors::Building>();
  ASSERT_FALSE(buildings.empty());
  const int tooStrong = static_cast<int>(std::count_if(
      buildings.begin(), buildings.end(), [](auto* b) { return b->BuildingPower() > 10; }));
  ASSERT_GT(tooStrong, 0);
  Platform::GameObject& city = buildings.front()->transform().parent()->gameObject();
  EXPECT_EQ(ShippedRun::Shown(city, "POWER 2"), tooStrong);
  const Vector3 start = game.overview->tornadoStart();
  EXPECT_EQ(start.x, -16.0f);  // the first lesson's tornadoStart
  EXPECT_EQ(start.z, -32.0f);

  game.PressO();
  Platform::GameObject* markers = game.world.Find(CityOverview::kMarkersName);
  ASSERT_NE(markers, nullptr);
  EXPECT_EQ(ShippedRun::Shown(*markers, "START"), 1);
  EXPECT_EQ(ShippedRun::Shown(*markers, "SELL"), 1);
  EXPECT_EQ(ShippedRun::Shown(*markers, "CONVERTER"), 1);
  EXPECT_EQ(ShippedRun::Shown(*markers, "WALL"), 4);
  int powers = 0;
  for (const auto* b : buildings) powers += b->BuildingPower() == 10;
  EXPECT_EQ(ShippedRun::Shown(*markers, "10"), powers);
  EXPECT_EQ(ShippedRun::Shown(*markers, "20"), tooStrong);
  for (const auto* label : markers->FindAllInChildren<Platform::WorldText>(true)) {
    if (label->text() != "START") continue;
    EXPECT_FLOAT_EQ(label->transform().position().x, start.x);
    EXPECT_FLOAT_EQ(label->transform().position().z, start.z);
  }
  EXPECT_EQ(ShippedRun::Shown(city, "POWER 2"), 0)
      << "the POWER labels would cross out the numbers";

  game.PressO();
  EXPECT_EQ(ShippedRun::Shown(*markers, "START"), 0);
  EXPECT_EQ(ShippedRun::Shown(city, "POWER 2"), tooStrong);
}

// A level built again while the view shows (a designer's --watch reload)
// gets its own markers, and the old ones go.
TEST(OverviewCameraTest, ALevelBuiltWhileTheViewShowsIsMarkedAfresh) {
  ShippedRun game;
  game.PressO();
  Platform::GameObject* before = game.world.Find(CityOverview::kMarkersName);
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(game.watch->Reload());
  game.world.StepFrames(3);
  auto markers = game.world.FindAll<Platform::WorldText>();
  int starts = 0;
  for (const auto* label : markers) starts += label->isVisible() && label->text() == "START";
  EXPECT_EQ(starts, 1) << "one START, for the new level";
  Platform::GameObject* after = game.world.Find(CityOverview::kMarkersName);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  auto buildings = game.world.FindAll<Game::Actors::Building>();
  ASSERT_FALSE(buildings.empty());
  Platform::GameObject& city = buildings.front()->transform().parent()->gameObject();
  EXPECT_EQ(ShippedRun::Shown(city, "POWER 2"), 0);
  EXPECT_EQ(ShippedRun::Shown(*after, "10") + ShippedRun::Shown(*after, "20"),
            static_cast<int>(buildings.size()));
}

// The main camera sees as far as the view needs, and the play camera gets
// its own far plane back.
TEST(OverviewCameraTest, TheFarPlaneReachesTheCityAndComesBack) {
  ShippedRun game;
  Platform::Camera* main = Platform::Camera::MainOf(game.world);
  main->SetFarClipPlane(50);  // nearer than the overview stands
  game.PressO();
  EXPECT_GT(main->farClipPlane(), game.eye().position().y);
  game.PressO();
  EXPECT_EQ(main->farClipPlane(), 50);
}

TEST(OverviewCameraTest, TheLevelsFogIsHeldOffWhileTheViewShows) {
  ShippedRun game;
  auto& fog = Platform::RenderSettings::Of(game.world);
  fog.SetFog(true);
  game.PressO();
  EXPECT_FALSE(fog.fog());
  game.PressO();
  EXPECT_TRUE(fog.fog());
  // A level without fog keeps none.
  fog.SetFog(false);
  game.PressO();
  game.PressO();
  EXPECT_FALSE(fog.fog());
}

}  // namespace
