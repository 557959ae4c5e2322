// The panel of content errors as the window draws it: a content folder with
// a broken level shows a dark panel with white lines between the header and
// TAP TO PLAY, every line of it inside the panel in the interface's real
// face, and a tap on it takes it off the picture without starting play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/flow/GameManager.hpp"
#include "content/GameContent.hpp"
#include "content/scene/ContentErrorsBuilder.hpp"
#include "content/scene/PermanentScene.hpp"
#include "game/ui/ContentErrorsPanel.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/TextLayout.hpp"
#include "platform/storage/Resources.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {
namespace {

class ContentErrorsPictureTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    std::filesystem::remove_all(folder_);
    std::filesystem::copy(Resources::Root(), folder_, std::filesystem::copy_options::recursive);
    std::ofstream(folder_ / "levels/Harbor.json", std::ios::trunc) << R"({"template": "_H", )";
    Resources::SetRoot(folder_);
    content_ = std::make_unique<Content::GameContent>(Content::GameContent::Load());
    world.LoadFirstScene([&](World& w) {
      Content::PermanentScene::Build(w, *content_);
      panel_ = Content::ContentErrorsBuilder::Build(w, *content_);
    });
  }
  void TearDown() override {
    Resources::ResetRoot();
    std::filesystem::remove_all(folder_);
  }
  // The panel's rectangle in pixels from the top left, a little inset.
  Region PanelRegion() const {
    const auto corners =
        panel_->panel->Get<RectTransform>()->GetWorldCorners();  // pixels, bottom-left origin
    const int inset = 12;
    return {
        static_cast<int>(corners[0].x) + inset, height() - static_cast<int>(corners[2].y) + inset,
        static_cast<int>(corners[2].x) - inset, height() - static_cast<int>(corners[0].y) - inset};
  }
  void Tap(Vector2 point) {
    input().Queue(InputEvent::PointerDown(point));
    Frames(1, "tap");
    input().Queue(InputEvent::PointerUp(point));
    Frames(2, "tap");
  }

  std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("cyclone-errors-" + std::to_string(::getpid()));
  std::unique_ptr<Content::GameContent> content_;
  Game::Actors::ContentErrorsPanel* panel_ = nullptr;
};

bool Dark(const PixelImage::Pixel& p) {
  return std::max({p.r, p.g, p.b}) <= 60;
}
bool White(const PixelImage::Pixel& p) {
  return std::min({p.r, p.g, p.b}) >= 235;
}
TEST_F(ContentErrorsPictureTest, ThePanelIsDrawnWithItsLinesInsideAndATapTakesItAway) {
  ASSERT_NE(panel_, nullptr);
  const PixelImage shown = Frames(5, "content-errors");
  const Region r = PanelRegion();
  ASSERT_GT(Area(r), 10000);
  // The dark panel with white letters on it.
  EXPECT_GT(Count(shown, r, Dark), Area(r) * 6 / 10);
  EXPECT_GT(Count(shown, r, White), 300);

  // Every line, laid out in the face the window draws with, fits the width
  // of its label, which lies inside the panel.
  for (const Text* text : panel_->gameObject().FindAllInChildren<Text>()) {
    std::stringstream lines(text->text());
    const float width = text->Get<RectTransform>()->rect().width;
    for (std::string line; std::getline(lines, line);) {
      std::vector<GlyphQuad> glyphs;
      TextLayout::Lay(*font_, line, Rect(0, 0, 0, 0), static_cast<float>(text->fontSize()),
                      TextAlignment::UpperLeft, glyphs);
      if (glyphs.empty()) continue;
      const float extent = glyphs.back().max.x - glyphs.front().min.x;
      EXPECT_LE(extent, width) << "'" << line << "' in " << text->name();
    }
  }

  const auto corners = panel_->panel->Get<RectTransform>()->GetWorldCorners();
  Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  const PixelImage gone = Frames(2, "content-errors-dismissed");
  EXPECT_FALSE(panel_->IsShown());
  EXPECT_FALSE(Vantorel::Managers::GameManager::Instance()->IsGameStarted());
  EXPECT_LT(Count(gone, r, Dark), Area(r) / 4);
}

}  // namespace
}  // namespace RenderTest
