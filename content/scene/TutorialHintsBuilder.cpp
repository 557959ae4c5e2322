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

// Above the pad's hint (to 433 units from the bottom), under the city's
// middle where the tornado stands.
const Box kAbovePanel{{0.5f, 0}, {0.5f, 0}, {0, 450}, {1000, 84}};
// Under the load meter's pill (its top at 308 units from the top, 64 high).
const Box kUnderLoad{{0.5f, 1}, {0, 1}, {-350, -384}, {720, 64}};
// A warm card, brighter than the grey pills of the HUD: this is the
// lesson speaking.
constexpr Platform::Color kCard{0.95f, 0.45f, 0.10f, 0.92f};

struct Hint {
  const char* name;
  const char* text;
  const Box& box;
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
      {"Steer", "HOLD AND DRAG TO STEER THE TORNADO", kAbovePanel},
      {"Load", "YOUR LOAD: EVERY 5 PIECES MAKE A BRICK", kUnderLoad},
      {"Sell", "BRING YOUR LOAD TO THE SELL PAD", kAbovePanel},
      {"Upgrade", "TAP POWER: GREY BUILDINGS NEED MORE", kAbovePanel},
  };
  for (std::size_t i = 0; i < TutorialHints::kHintCount; ++i) {
    Platform::RectTransform& card = UiPieces::Place(world, std::string("Hint_") + cards[i].name,
                                                    root.transform(), cards[i].box);
    UiPieces::AddImage(card, kCard, Style::kRoundedRect);
    const int size = &cards[i].box == &kUnderLoad ? Style::kSmallFont - 10 : Style::kSmallFont - 2;
    UiPieces::AddText(UiPieces::Fill(world, "Caption", card.transform()), cards[i].text, size,
                      Style::kText, Platform::TextAlignment::MiddleCenter);
    card.gameObject().SetActive(false);
    hints.cards[i] = card.gameObject();
  }
  return hints;
}

}  // namespace Content
