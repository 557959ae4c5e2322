// The first level in windows of other shapes than the phone's, a landscape
// 1280 x 720 one and a tiny 300 x 300 one: in play the upgrade buttons and
// the header's pieces are laid out inside the window and apart, and each
// button is drawn where it was laid out (its white title inside its
// rectangle); the success screen shows the gold the level earned, in gold
// digits where its label is. (The headless MenuLayoutTest checks every
// button against every piece on more shapes; this is the picture.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/levels/LevelManager.hpp"
#include "game/ui/BuildingFinder.hpp"
#include "game/ui/GameUiActor.hpp"
#include "game/ui/LevelEarnings.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "render/WindowGame.hpp"

namespace RenderTest {
namespace {

const Color kGold{1.0f, 0.80f, 0.12f, 1.0f};  // MenuStyle::kGold

bool White(const PixelImage::Pixel& p) {
  return std::min({p.r, p.g, p.b}) >= 240;
}

bool Apart(const Region& a, const Region& b) {
  return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
}

struct Shape {
  int width, height;
};

TEST(ShapeResultTest, ButtonsInsideAndApartAndTheEarnedGoldOnTheSuccessScreen) {
  for (const Shape shape : {Shape{1280, 720}, Shape{300, 300}}) {
    const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    SCOPED_TRACE(size);
    WindowGame game("shape-" + size, shape.width, shape.height);
    ASSERT_TRUE(game.open());
    ASSERT_EQ(game.width(), shape.width);
    ASSERT_EQ(game.height(), shape.height);
    game.Play();
    const PixelImage play = game.Frames(60);
    ASSERT_EQ(play.width, shape.width);
    ASSERT_EQ(play.height, shape.height);
    GameUiActor& m = *game.world.FindFirst<GameUiActor>();
    ASSERT_TRUE(m.menu_InGame->IsActiveSelf());

    struct Piece {
      const char* name;
      Region region;
    };
    std::vector<Piece> pieces = {
        {"level label", game.OnPicture(*m.txt_Level)},
        {"gold", game.OnPicture(*m.txtCurrency)},
        {"progress bar", game.OnPicture(*m.progressImage)},
        {"to go", game.OnPicture(*game.world.FindFirst<BuildingFinder>()->toGoText)},
    };
    for (Platform::Button* button :
         {m.powerButton.Get(), m.widthButton.Get(), m.incomeButton.Get()}) {
      const Region r = game.OnPicture(*button);
      // Its caption and price in white, on its own face.
      EXPECT_GT(Count(play, r, White), Area(r) / 40) << button->name() << " drawn in its place";
      pieces.push_back({button->name().c_str(), r});
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
      const Region& r = pieces[i].region;
      // OnPicture clamps to the window: a piece cut by an edge shrinks.
      EXPECT_GT(Area(r), 0) << pieces[i].name;
      for (size_t j = i + 1; j < pieces.size(); ++j)
        EXPECT_TRUE(Apart(r, pieces[j].region)) << pieces[i].name << " and " << pieces[j].name;
    }
    for (const Platform::Component* c :
         {static_cast<const Platform::Component*>(m.powerButton.Get()),
          static_cast<const Platform::Component*>(m.incomeButton.Get()),
          static_cast<const Platform::Component*>(m.txt_Level.Get())}) {
      const auto corners = c->gameObject().Get<Platform::RectTransform>()->GetWorldCorners();
      EXPECT_TRUE(corners[0].x >= 0 && corners[0].y >= 0 && corners[2].x <= shape.width &&
                  corners[2].y <= shape.height)
          << c->name() << " inside the window";
    }

    // The level won: the success screen says what it earned.
    Vantorel::Managers::LevelManager::Instance()->Debug_LevelComplete();
    const PixelImage success = game.Frames(60);
    ASSERT_TRUE(m.menu_Success->IsActiveSelf());
    LevelEarnings& earnings = *game.world.FindFirst<LevelEarnings>();
    EXPECT_EQ(earnings.goldText->text(), "+" + std::to_string(earnings.goldEarned()));
    const Region gold = game.OnPicture(*earnings.goldText);
    EXPECT_GT(CountNear(success, gold, kGold, 50), Area(gold) / 100) << "the earned gold drawn";
    EXPECT_LT(CountNear(play, gold, kGold, 50), Area(gold) / 400) << "not before the win";
  }
}

}  // namespace
}  // namespace RenderTest
