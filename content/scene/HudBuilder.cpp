/*
 * Lays out the play display: a header with the level name and gold, a progress bar with a level
 * badge, and a row of three upgrade buttons. Each build method places rectangles through UiPieces,
 * gives them images and texts, and stores the parts that change during play in the GameUiActor
 * passed in, which must therefore exist first. The methods share no other state, so none relies on
 * another having run. The texts and the empty bar set here are only starting values, to be changed
 * through the stored fields; control comes back the other way through the button clicks.
 */
#include "content/scene/HudBuilder.hpp"

#include <string>

#include "content/scene/MenuStyle.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/GameUiActor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

namespace {

using Platform::TextAlignment;
using Box = UiPieces::Box;
namespace Style = MenuStyle;

// Header: a strip 40 units below the top edge, 150 high.
constexpr float kHeaderOffset = -40;
constexpr float kHeaderHeight = 150;
// Progress bar: under the header, centred.
constexpr float kBarTop = -240;
// FinderBuilder repeats these numbers: its pill hangs at x 350, half this width, and y -308, which
// is 240 + 56 plus a gap of 12. Moving or resizing the bar means changing them there too.
const Platform::Vector2 kBarSize{700, 56};
constexpr float kBarInset = 8;
// Taller than the bar on purpose: centred on it at 268 below the top, the badge starts at 208,
// still 18 units under the header's end at 190.
constexpr float kBadgeSize = 120;
// Upgrade panel: a strip 40 units above the bottom edge; three buttons of
// 310 x 270 spaced 345 apart, which leaves 40 units at each side.
constexpr float kPanelOffset = 40;
// The panel ends 310 units above the bottom edge; FinderBuilder's bottom reserve of 380 counts on
// that.
constexpr float kPanelHeight = 270;
const Platform::Vector2 kUpgradeSize{310, 270};
constexpr float kUpgradeSpacing = 345;

// Carries the parts of one button to the actor's fields; it owns none of them.
struct UpgradeButton {
  Platform::Button* button;
  Platform::Text* level;
  Platform::Text* cost;
};

// A coin next to a number: the gold counter and every price.
Platform::Text& CoinAndAmount(Platform::World& world, Platform::Transform& parent, float coinSize,
                              int fontSize) {
  UiPieces::AddImage(
      UiPieces::Place(world, "Coin", parent, {{0, 0.5f}, {0, 0.5f}, {16, 0}, {coinSize, coinSize}}),
      Style::kGold, Style::kCircle);
  // The box grows with the coin: for a price, 56 * 2.6 = 145.6 units, so in the 270 wide tag it
  // starts at 104.4, past the coin's end at 72. Right alignment keeps the last digit in place as
  // the number gets longer.
  return UiPieces::MakeLabel(world, "Amount", parent,
                             {{1, 0.5f}, {1, 0.5f}, {-20, 0}, {coinSize * 2.6f, coinSize}}, "0",
                             fontSize, Style::kText, TextAlignment::MiddleRight);
}

UpgradeButton MakeUpgradeButton(Platform::World& world, Platform::Transform& panel,
                                const std::string& name, const std::string& title, float x,
                                const Platform::Color& color) {
  // The button's own label stays empty because the face carries three separate texts.
  Platform::Button& button =
      UiPieces::MakeButton(world, name, panel, {{0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, kUpgradeSize},
                           color, Style::kRoundedRect, "", 0);
  Platform::Transform& face = button.transform();
  UiPieces::MakeLabel(world, "Title", face, {{0.5f, 1}, {0.5f, 1}, {0, -14}, {290, 64}}, title,
                      Style::kSmallFont, Style::kText);
  Platform::Text& level =
      UiPieces::MakeLabel(world, "Level", face, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 14}, {290, 56}},
                          "LVL 1", Style::kTinyFont, Style::kTextSoft);
  Platform::RectTransform& tag =
      UiPieces::Place(world, "PriceTag", face, {{0.5f, 0}, {0.5f, 0}, {0, 16}, {270, 84}});
  UiPieces::AddImage(tag, Style::kPriceTag, Style::kRoundedRect);
  Platform::Text& cost = CoinAndAmount(world, tag.transform(), 56, Style::kCounterFont - 8);
  return {&button, &level, &cost};
}

}  // namespace

void HudBuilder::BuildHeader(Platform::World& world, Platform::Transform& parent,
                             GameUiActor& menus) {
  Platform::RectTransform& header =
      UiPieces::Strip(world, "Header", parent, 1, kHeaderOffset, kHeaderHeight);
  menus.pnl_Header = header.gameObject();
  menus.txt_Level = UiPieces::MakeLabel(world, "LevelLabel", header.transform(),
                                        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {420, kHeaderHeight}},
                                        "LEVEL 1", Style::kTitleFont, Style::kText);
  Platform::RectTransform& pill = UiPieces::Place(world, "Gold", header.transform(),
                                                  {{1, 0.5f}, {1, 0.5f}, {-36, 0}, {280, 104}});
  UiPieces::AddImage(pill, Style::kPill, Style::kRoundedRect);
  menus.txtCurrency = CoinAndAmount(world, pill.transform(), 76, Style::kCounterFont);
}

void HudBuilder::BuildProgressBar(Platform::World& world, Platform::Transform& inGame,
                                  GameUiActor& menus) {
  Platform::RectTransform& bar =
      UiPieces::Place(world, "ProgressBar", inGame, {{0.5f, 1}, {0.5f, 1}, {0, kBarTop}, kBarSize});
  UiPieces::AddImage(bar, Style::kBarTrack, Style::kRoundedRect);
  Platform::Image& fill = UiPieces::AddImage(
      UiPieces::Fill(world, "Fill", bar.transform(), kBarInset), Style::kGold, Style::kRoundedRect);
  // Filled from the left, the image shows a share of its width, so progress is changed by the fill
  // amount alone and the rectangle keeps its size.
  fill.SetType(Platform::Image::Type::Filled);
  fill.SetFillOrigin(Platform::Image::OriginHorizontal::Left);
  fill.SetFillAmount(0);
  menus.progressImage = fill;

  // Made after the fill so that it is drawn over the bar's left end.
  Platform::RectTransform& badge =
      UiPieces::Place(world, "LevelBadge", bar.transform(),
                      {{0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kBadgeSize, kBadgeSize}});
  UiPieces::AddImage(badge, Style::kBarBadge, Style::kCircle);
  menus.textLevel =
      UiPieces::AddText(UiPieces::Fill(world, "Number", badge.transform()), "1",
                        Style::kCounterFont, Style::kText, TextAlignment::MiddleCenter);
}

void HudBuilder::BuildUpgradePanel(Platform::World& world, Platform::Transform& inGame,
                                   GameUiActor& menus) {
  Platform::RectTransform& panel =
      UiPieces::Strip(world, "UpgradePanel", inGame, 0, kPanelOffset, kPanelHeight);
  menus.upgradePanel = panel.gameObject();
  const UpgradeButton power = MakeUpgradeButton(world, panel.transform(), "Btn_Power", "POWER",
                                                -kUpgradeSpacing, Style::kPower);
  const UpgradeButton width =
      MakeUpgradeButton(world, panel.transform(), "Btn_Width", "WIDTH", 0, Style::kWidth);
  const UpgradeButton income = MakeUpgradeButton(world, panel.transform(), "Btn_Income", "INCOME",
                                                 kUpgradeSpacing, Style::kIncome);
  menus.powerButton = power.button;
  menus.powerLevelText = power.level;
  menus.powerCostText = power.cost;
  menus.widthButton = width.button;
  menus.widthLevelText = width.level;
  menus.widthCostText = width.cost;
  menus.incomeButton = income.button;
  menus.incomeLevelText = income.level;
  menus.incomeCostText = income.cost;

  // The clicks are bound as an editor binds them; a click after the actor
  // is gone does nothing.
  Platform::Ref<GameUiActor> actor(menus);
  // Each handler holds its own copy of the reference, since the local one ends with this method
  // while the button keeps the handler.
  power.button->clicked().Connect([actor] {
    if (actor) actor->OnPowerButtonClick();
  });
  width.button->clicked().Connect([actor] {
    if (actor) actor->OnWidthButtonClick();
  });
  income.button->clicked().Connect([actor] {
    if (actor) actor->OnIncomeButtonClick();
  });
}

}  // namespace Content
