#include "content/scene/TutorialHintsBuilder.hpp"

#include "content/scene/MenuStyle.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/FingerActor.hpp"
#include "game/ui/GameUiActor.hpp"
#include "game/ui/LoadMeter.hpp"
#include "game/ui/TutorialHints.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

namespace {

namespace Style = MenuStyle;
using Box = UiPieces::Box;

// Across the screen below the load meter's row and the band the edge
// indicators ride along the play area's top edge, above the tornado in the
// middle: clear of the joystick and the hand under the thumb, and of the
// upgrade panel.
const Box kCardPlace{{0.5f, 1}, {0.5f, 1}, {0, -540}, {1000, 72}};
// A warm card, brighter than the grey pills of the HUD: this is the
// lesson speaking.
constexpr Platform::Color kCard{0.95f, 0.45f, 0.10f, 0.92f};

struct Hint {
  const char* name;
  const char* text;
};

}  // namespace

TutorialHints& TutorialHintsBuilder::Build(Platform::World& world, Platform::Transform& inGame,
                                           LoadMeter& meter, GameUiActor& menus,
                                           Game::Actors::FingerActor& hand) {
  Platform::RectTransform& root = UiPieces::Fill(world, "TutorialHints", inGame);
  auto& hints = root.gameObject().AddComponent<TutorialHints>();
  hints.meter = meter;
  hints.menus = menus;
  hints.hand = hand;

  // In TutorialHints::Step order.
  const Hint cards[TutorialHints::kHintCount] = {
      {"Steer", "HOLD AND DRAG TO STEER THE TORNADO"},
      {"Load", "YOUR LOAD: EVERY 5 PIECES MAKE A BRICK"},
      {"Sell", "BRING YOUR LOAD TO THE SELL PAD"},
      {"Upgrade", "TAP POWER: GREY BUILDINGS NEED MORE"},
  };
  for (std::size_t i = 0; i < TutorialHints::kHintCount; ++i) {
    Platform::RectTransform& card =
        UiPieces::Place(world, std::string("Hint_") + cards[i].name, root.transform(), kCardPlace);
    UiPieces::AddImage(card, kCard, Style::kRoundedRect);
    UiPieces::AddText(UiPieces::Fill(world, "Caption", card.transform()), cards[i].text,
                      Style::kSmallFont - 6, Style::kText, Platform::TextAlignment::MiddleCenter);
    card.gameObject().SetActive(false);
    hints.cards[i] = card.gameObject();
  }
  return hints;
}

}  // namespace Content
