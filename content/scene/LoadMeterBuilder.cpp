/*
 * Builds the load pill and the selling hint under one full-size root that carries the LoadMeter,
 * and gives that component the fill image, the count text and the hint object to drive. The pill's
 * parts are created back to front, so the count is drawn over the gold fill.
 */
#include "content/scene/LoadMeterBuilder.hpp"

#include "content/scene/MenuStyle.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/LoadMeter.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

namespace {

namespace Style = MenuStyle;

// Under the progress bar, flush with its left end (the TO GO count mirrors
// it at the right end).
const UiPieces::Box kLoad{{0.5f, 1}, {0, 1}, {-350, -308}, {300, 64}};
constexpr float kFillInset = 6;
// Above the upgrade panel and its shortfall tags (to 380 units from the
// bottom).
const UiPieces::Box kPadHint{{0.5f, 0}, {0.5f, 0}, {0, 395}, {980, 76}};

}  // namespace

LoadMeter& LoadMeterBuilder::Build(Platform::World& world, Platform::Transform& inGame) {
  Platform::RectTransform& root = UiPieces::Fill(world, "LoadMeter", inGame);
  auto& meter = root.gameObject().AddComponent<LoadMeter>();

  // The box hangs from the top centre by its own top left corner: it runs from 350 to 50 units
  // left of the middle and from 308 to 372 units below the top edge.
  Platform::RectTransform& pill = UiPieces::Place(world, "Load", root.transform(), kLoad);
  UiPieces::AddImage(pill, Style::kPill, Style::kRoundedRect);
  Platform::Image& fill = UiPieces::AddImage(
      UiPieces::Fill(world, "ToNextBrick", pill.transform(), kFillInset),
      {Style::kGold.r, Style::kGold.g, Style::kGold.b, 0.55f}, Style::kRoundedRect);
  // A filled image draws only the share given by its fill amount, here growing from the left; 0
  // shows an empty pill until the meter sets a value.
  fill.SetType(Platform::Image::Type::Filled);
  fill.SetFillOrigin(Platform::Image::OriginHorizontal::Left);
  fill.SetFillAmount(0);
  meter.brickFill = fill;
  meter.loadText =
      UiPieces::AddText(UiPieces::Fill(world, "Pieces", pill.transform()), "0 PIECES",
                        Style::kSmallFont - 4, Style::kText, Platform::TextAlignment::MiddleCenter);

  Platform::RectTransform& hint = UiPieces::Place(world, "PadHint", root.transform(), kPadHint);
  UiPieces::AddImage(hint, Style::kPill, Style::kRoundedRect);
  UiPieces::AddText(UiPieces::Fill(world, "Caption", hint.transform()),
                    "NOTHING TO SELL YET: BREAK BUILDINGS", Style::kSmallFont - 4, Style::kText,
                    Platform::TextAlignment::MiddleCenter);
  // The meter sits on the root and not on the hint, so switching the hint off does not switch off
  // the component that has to show it again.
  hint.gameObject().SetActive(false);
  meter.padHint = hint.gameObject();
  return meter;
}

}  // namespace Content
