/*
 * Adds three pieces to menus that already exist: the earnings on the success screen, the
 * missing-gold tags over the upgrade buttons and the pause screen. Each step creates the labels or
 * panels, then stores references to them in a component that drives them at run time. The menu
 * actor must therefore have its success screen, upgrade panel and buttons assigned before the
 * build starts.
 */
#include "content/scene/RewardBuilder.hpp"

#include "content/scene/MenuStyle.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/GameUiActor.hpp"
#include "game/ui/LevelEarnings.hpp"
#include "game/ui/PausedOverlay.hpp"
#include "game/ui/UpgradeShortfall.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

namespace {

using Box = UiPieces::Box;
namespace Style = MenuStyle;

// Between the result title (at 64 % of the height) and the button (at 30 %).
const Box kEarnedGold{{0.5f, 0.52f}, {0.5f, 0.5f}, {0, 0}, {900, 130}};
// The two counts share one line, split at the middle of the screen: this box is pinned by its
// right edge 30 units left of centre, the next by its left edge 30 units right of it. That leaves
// a gap of 60, and each box reaches 470 units out.
const Box kEarnedPieces{{0.5f, 0.44f}, {1, 0.5f}, {-30, 0}, {440, 70}};
const Box kEarnedBricks{{0.5f, 0.44f}, {0, 0.5f}, {30, 0}, {440, 70}};
// Hung above an upgrade button, as wide as its price tag.
const Box kShortfallTag{{0.5f, 1}, {0.5f, 0}, {0, 10}, {270, 60}};
constexpr Platform::Color kShortfall{0.30f, 0.05f, 0.05f, 0.85f};
constexpr Platform::Color kPausedShade{0.0f, 0.0f, 0.0f, 0.55f};

// The component sits under the menus' root and not on the success screen, so hiding that screen
// does not switch it off. The screen itself is used without a check and must be set.
void BuildEarnings(Platform::World& world, Platform::Transform& root, GameUiActor& menus) {
  auto& earnings = world.CreateGameObject("LevelEarnings", &root).AddComponent<LevelEarnings>();
  Platform::Transform& success = menus.menu_Success->transform();
  earnings.goldText = UiPieces::MakeLabel(world, "EarnedGold", success, kEarnedGold, "+0",
                                          Style::kHugeFont, Style::kGold);
  earnings.piecesText =
      UiPieces::MakeLabel(world, "EarnedPieces", success, kEarnedPieces, "", Style::kSmallFont,
                          Style::kText, Platform::TextAlignment::MiddleRight);
  earnings.bricksText =
      UiPieces::MakeLabel(world, "EarnedBricks", success, kEarnedBricks, "", Style::kSmallFont,
                          Style::kText, Platform::TextAlignment::MiddleLeft);
}

// Without an upgrade panel nothing is added. The button order here fixes the slots: 0 is power, 1
// width, 2 income, and a label and its tag share the same index. A missing button leaves its slot
// untouched and the others keep theirs.
void BuildShortfall(Platform::World& world, GameUiActor& menus) {
  if (!menus.upgradePanel) return;
  auto& shortfall = menus.upgradePanel->AddComponent<UpgradeShortfall>();
  shortfall.panel = menus;
  const Platform::Ref<Platform::Button> buttons[] = {menus.powerButton, menus.widthButton,
                                                     menus.incomeButton};
  for (int k = 0; k < 3; ++k) {
    if (!buttons[k]) continue;
    Platform::RectTransform& tag =
        UiPieces::Place(world, "Shortfall", buttons[k]->transform(), kShortfallTag);
    UiPieces::AddImage(tag, kShortfall, Style::kRoundedRect);
    shortfall.labels[static_cast<std::size_t>(k)] =
        UiPieces::AddText(UiPieces::Fill(world, "Missing", tag.transform()), "", Style::kTinyFont,
                          Style::kText, Platform::TextAlignment::MiddleCenter);
    shortfall.tags[static_cast<std::size_t>(k)] = tag.gameObject();
    // Hidden until the component finds a price out of reach; the label is empty until then too.
    tag.gameObject().SetActive(false);
  }
}

void BuildPaused(Platform::World& world, Platform::Transform& root) {
  // The watcher gets an object of its own because the panel starts inactive: a component on the
  // panel would be switched off with it and could not bring it back.
  auto& overlay = world.CreateGameObject("PauseWatcher", &root).AddComponent<PausedOverlay>();
  Platform::RectTransform& panel = UiPieces::Fill(world, "Paused", root);
  UiPieces::AddImage(panel, kPausedShade, "").SetRaycastTarget(true);
  UiPieces::MakeLabel(world, "Title", panel.transform(),
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 160}}, "PAUSED", Style::kHugeFont,
                      Style::kText);
  panel.gameObject().SetActive(false);
  overlay.panel = panel.gameObject();
}

}  // namespace

void RewardBuilder::Build(Platform::World& world, Platform::Transform& menusRoot,
                          GameUiActor& menus) {
  BuildEarnings(world, menusRoot, menus);
  BuildShortfall(world, menus);
  BuildPaused(world, menusRoot);
}

}  // namespace Content
