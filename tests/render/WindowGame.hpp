#pragma once
// The real game in a real window, run inside the test: the program's own
// window loop (WindowSession) over the permanent scene with the shipped
// tuning, so a test can both look at the frames and ask the scene's actors
// what they show. The session steps a fixed 1/60 s per frame and saves the
// last frame of each Run to a PNG, as a --screenshot run does, so the same
// test always sees the same pictures.
//
// The level is the shipped tutorial, or a city the test lays out in code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/WindowSession.hpp"
#include "base/flow/GameManager.hpp"
#include "content/GameContent.hpp"
#include "content/levels/LevelTemplate.hpp"
#include "content/scene/PermanentScene.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "framework/Actor.hpp"
#include "game/levels/GameLevel.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/render/PixelImage.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/ui/RectTransform.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {

// Presses the menu buttons as the menus' own actors do.
class MenuButtons : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  using Actor::Push;
};

class WindowGame {
 public:
  // `city`: a level of the test's own instead of the shipped levels. `name`
  // names the frame's PNG in the temp folder (kept to look at after a run).
  WindowGame(const std::string& name, int width, int height,
             const std::optional<Content::CityLayout>& city = std::nullopt)
      : shot_(std::filesystem::temp_directory_path() /
              ("cyclone-window-" + name + "-" + std::to_string(::getpid()) + ".png")) {
    App::Options options;
    options.windowWidth = width;
    options.windowHeight = height;
    options.sizeGiven = true;
    options.screenshot = shot_;
    std::string error;
    session_ = App::WindowSession::Open(options, error);
    if (!session_) {
      ADD_FAILURE() << error;
      return;
    }
    session_->Attach(world);
    if (city) UseCity(*city);
    world.AddService(Platform::PreferenceStore::InMemory());
    world.LoadFirstScene([&](Platform::World& w) {
      Content::PermanentScene::Build(w, content);
      buttons = &w.CreateGameObject("MenuButtons").AddComponent<MenuButtons>();
    });
  }
  ~WindowGame() {
    world.Shutdown();
    std::filesystem::remove(shot_);
  }
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;

  bool open() const { return session_ != nullptr; }
  const std::filesystem::path& shot() const { return shot_; }

  // Plays `frames` more frames in the window and gives the last one.
  Platform::PixelImage Frames(int frames) {
    Platform::PixelImage image;
    if (!session_) return image;
    std::ostringstream out, err;
    EXPECT_EQ(session_->Run(world, world.time().frameCount + frames, {}, out, err), 0) << err.str();
    EXPECT_EQ(Platform::PngFile::Read(shot_, image), "") << err.str();
    return image;
  }
  // From the home screen into play, as the play button does.
  void Play() {
    Frames(2);
    buttons->Push("BtnClick_Play");
  }

  int width() { return Platform::Screen::Of(world).Width(); }
  int height() { return Platform::Screen::Of(world).Height(); }
  // A piece of the interface as a region of the picture (which counts rows
  // from the top; the screen's pixels count from the bottom).
  Region OnPicture(const Platform::Component& c) {
    const auto corners = c.gameObject().Get<Platform::RectTransform>()->GetWorldCorners();
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const auto& p : corners) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    const auto clampX = [&](float x) { return std::clamp(static_cast<int>(x), 0, width()); };
    const auto clampY = [&](float y) {
      return std::clamp(height() - static_cast<int>(y), 0, height());
    };
    return {clampX(x0), clampY(y1), clampX(x1), clampY(y0)};
  }

  Platform::CapturingLogSink log;
  Content::GameContent content = Content::GameContent::Load();
  Platform::World world;
  MenuButtons* buttons = nullptr;

 private:
  // The tutorial list holds only the test's city, so it is the level built.
  void UseCity(const Content::CityLayout& city) {
    auto file = std::make_shared<Content::LevelFile>();
    file->name = "Test";
    file->templateName = "_Level 9";
    file->city = city;
    file->BuildingCount = static_cast<std::int32_t>(city.buildings.size());
    auto level = std::make_shared<Game::Helpers::GameLevel>("Test");
    level->prefab_Level = Content::LevelTemplate::Make(file);
    content.levels.tutorialLevels = {level};
  }

  std::filesystem::path shot_;
  std::unique_ptr<App::WindowSession> session_;
};

}  // namespace RenderTest
