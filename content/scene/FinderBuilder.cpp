#include "content/scene/FinderBuilder.hpp"

#include <string>

#include "content/scene/MenuStyle.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/BuildingFinder.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

namespace {

namespace Style = MenuStyle;

constexpr int kIndicators = 3;
constexpr float kDiscSize = 112;
constexpr float kTipSize = 46;
constexpr float kTipOffset = 66;  // from the disc's centre to the tip's
// Under the progress bar (its top 240 units below the canvas top, 56 high,
// 700 wide), flush with its right end, in a dark pill so it reads over roofs
// (the load meter mirrors it at the left end).
const UiPieces::Box kToGo{{0.5f, 1}, {1, 1}, {350, -308}, {300, 64}};
// The interface's reserves: the header, bar and count above (to 372 units
// from the top), the upgrade panel and its shortfall tags below (to 380 from
// the bottom), a margin at the sides; and the reach of an indicator from its
// centre to the far corner of its tip (66 + 46 / sqrt 2 = 99 units).
constexpr float kTopReserve = 372;
constexpr float kBottomReserve = 380;
constexpr float kSideReserve = 10;
constexpr float kIndicatorReach = 100;

BuildingFinder::Indicator MakeIndicator(Platform::World& world, Platform::Transform& layer, int n) {
  Platform::RectTransform& disc =
      UiPieces::Place(world, "Indicator" + std::to_string(n), layer,
                      {{0, 0}, {0.5f, 0.5f}, {0, 0}, {kDiscSize, kDiscSize}});
  UiPieces::AddImage(disc, Style::kBarBadge, Style::kCircle);
  Platform::RectTransform& pointer = UiPieces::Place(world, "Pointer", disc.transform(),
                                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  Platform::RectTransform& tip =
      UiPieces::Place(world, "Tip", pointer.transform(),
                      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, kTipOffset}, {kTipSize, kTipSize}});
  UiPieces::AddImage(tip, Style::kText, Style::kRoundedRect);
  tip.transform().SetLocalEulerAngles({0, 0, 45});
  Platform::Text& distance =
      UiPieces::AddText(UiPieces::Fill(world, "Distance", disc.transform()), "",
                        Style::kTinyFont - 6, Style::kText, Platform::TextAlignment::MiddleCenter);
  disc.gameObject().SetActive(false);
  return {disc, pointer, distance};
}

}  // namespace

BuildingFinder& FinderBuilder::Build(Platform::World& world, Platform::Transform& inGame) {
  Platform::RectTransform& layer = UiPieces::Fill(world, "BuildingFinder", inGame);
  auto& finder = layer.gameObject().AddComponent<BuildingFinder>();
  finder.topReserve = kTopReserve;
  finder.bottomReserve = kBottomReserve;
  finder.sideReserve = kSideReserve;
  finder.indicatorReach = kIndicatorReach;
  finder.indicatorSize = kDiscSize;
  Platform::RectTransform& pill = UiPieces::Place(world, "ToGo", layer.transform(), kToGo);
  UiPieces::AddImage(pill, Style::kPill, Style::kRoundedRect);
  finder.toGoText =
      UiPieces::AddText(UiPieces::Fill(world, "Count", pill.transform()), "", Style::kSmallFont - 4,
                        Style::kText, Platform::TextAlignment::MiddleCenter);
  for (int i = 0; i < kIndicators; ++i)
    finder.indicators.push_back(MakeIndicator(world, layer.transform(), i));
  return finder;
}

}  // namespace Content
