#include "game/ui/BuildingFinder.hpp"

#include <algorithm>
#include <cmath>

#include "game/city/Building.hpp"
#include "game/city/ProgressActor.hpp"
#include "game/economy/GameSettings.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

using Game::Actors::Building;
using Game::Actors::PlayerActor;
using Game::Actors::ProgressActor;

namespace {

// Frames between two searches while no level stands (the home screen of a
// bare scene): a search walks every object.
constexpr int kSearchInterval = 30;
// The height on a building an indicator aims at, metres above its base.
constexpr float kAimHeight = 1.5f;
// Two indicators' centres keep at least this share of a disc's width apart:
// the discs do not touch.
constexpr float kSpacingShare = 1.1f;

// The least d with d / total >= share in single precision, as the progress
// counter compares; total when no count reaches the share.
std::int32_t NeededToFinish(std::int32_t total, float share) {
  for (std::int32_t d = 0; d <= total; ++d) {
    if (static_cast<float>(d) / static_cast<float>(total) >= share) return d;
  }
  return total;
}

}  // namespace

std::int32_t BuildingFinder::BuildingsToGo() const {
  if (!progress_ || progress_->totalBuildingCount <= 0) return -1;
  const float share = Game::Managers::SettingsManager::GameSettings().GameFinishPercentage;
  const std::int32_t needed = NeededToFinish(progress_->totalBuildingCount, share);
  return std::max(0, needed - progress_->destroyedBuildingCount);
}

const Building* BuildingFinder::Target(std::size_t indicator) const {
  if (indicator >= targets_.size() || indicator >= indicators.size()) return nullptr;
  const Indicator& i = indicators[indicator];
  if (!i.rect || !i.rect->gameObject().IsActiveSelf()) return nullptr;
  return targets_[indicator].Get();
}

bool BuildingFinder::FindLevel() {
  if (progress_ && tornado_) return true;
  if (framesToNextSearch_-- > 0) return false;
  framesToNextSearch_ = kSearchInterval;
  progress_ = world().FindFirst<ProgressActor>();
  tornado_ = world().FindFirst<PlayerActor>();
  buildings_.clear();
  if (!progress_ || !tornado_) return false;
  for (Building* b : world().FindAll<Building>()) buildings_.emplace_back(*b);
  return true;
}

void BuildingFinder::LateUpdate() {
  if (!FindLevel()) {
    Hide(0);
    return;
  }
  UpdateCount();
  UpdateIndicators();
}

void BuildingFinder::UpdateCount() {
  const std::int32_t toGo = BuildingsToGo();
  if (toGo == shownToGo_ || !toGoText) return;
  shownToGo_ = toGo;
  toGoText->SetText(toGo < 0 ? "" : std::to_string(toGo) + " TO GO");
}

void BuildingFinder::Hide(std::size_t from) {
  for (std::size_t i = from; i < indicators.size(); ++i) {
    if (indicators[i].rect) indicators[i].rect->gameObject().SetActive(false);
  }
}

void BuildingFinder::UpdateIndicators() {
  const Platform::Camera* camera = Platform::Camera::MainOf(world());
  const Platform::Canvas* canvas = gameObject().FindInParents<Platform::Canvas>();
  if (!camera || !canvas) return Hide(0);

  // The nearest breakable buildings, by ground distance to the tornado.
  const Platform::Vector3 at = tornado_->transform().position();
  const std::int32_t power = tornado_->GetPlayerPower();
  targets_.clear();
  for (const auto& b : buildings_) {
    if (b && !b->isReleased && b->buildingPower <= power) targets_.push_back(b);
  }
  const auto groundDistance = [&at](const Building& b) {
    const Platform::Vector3 d = b.transform().position() - at;
    return d.x * d.x + d.z * d.z;
  };
  const std::size_t shown = std::min(targets_.size(), indicators.size());
  std::partial_sort(
      targets_.begin(), targets_.begin() + static_cast<std::ptrdiff_t>(shown), targets_.end(),
      [&](const auto& a, const auto& b) { return groundDistance(*a) < groundDistance(*b); });

  // The area where a building is in view, in screen pixels, and the one
  // inside it whose edge the indicators' centres keep to (never less than a
  // point, on a screen too small for the interface).
  const float scale = canvas->scaleFactor();
  const Platform::Screen& screen = Platform::Screen::Of(world());
  const Platform::Vector2 low(sideReserve * scale, bottomReserve * scale);
  const Platform::Vector2 high(static_cast<float>(screen.Width()) - sideReserve * scale,
                               static_cast<float>(screen.Height()) - topReserve * scale);
  const Platform::Vector2 centre = (low + high) * 0.5f;
  const float reach = indicatorReach * scale;
  const Platform::Vector2 half(std::max((high.x - low.x) * 0.5f - reach, 1.0f),
                               std::max((high.y - low.y) * 0.5f - reach, 1.0f));

  // Where the indicators shown so far sit: one that would cover a nearer
  // building's indicator is left out (that one already points the way), so
  // no disc hides another's distance.
  placed_.clear();
  const float spacing = indicatorSize * kSpacingShare * scale;
  for (std::size_t i = 0; i < shown; ++i) {
    const Indicator& indicator = indicators[i];
    if (!indicator.rect) continue;
    const Building& target = *targets_[i];
    const Platform::Vector3 aim =
        target.transform().position() + Platform::Vector3(0, kAimHeight, 0);
    const Platform::Vector3 p = camera->WorldToScreen(aim);
    const bool inFront = p.z > 0;
    const bool inView = inFront && p.x >= low.x && p.x <= high.x && p.y >= low.y && p.y <= high.y;
    indicator.rect->gameObject().SetActive(!inView);
    if (inView) continue;
    // Along the line from the play area's centre towards the building (seen
    // mirrored when it is behind the camera), to the area's edge.
    Platform::Vector2 d(p.x - centre.x, p.y - centre.y);
    if (!inFront) d = -d;
    if (std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f) d = {0, -1};
    const float toEdge = std::min(std::abs(d.x) > 1e-3f ? half.x / std::abs(d.x) : 1e9f,
                                  std::abs(d.y) > 1e-3f ? half.y / std::abs(d.y) : 1e9f);
    const Platform::Vector2 edge = centre + d * toEdge;
    const bool covers = std::any_of(placed_.begin(), placed_.end(), [&](const auto& other) {
      const Platform::Vector2 gap = other - edge;
      return gap.x * gap.x + gap.y * gap.y < spacing * spacing;
    });
    if (covers) {
      indicator.rect->gameObject().SetActive(false);
      continue;
    }
    placed_.push_back(edge);
    indicator.rect->SetAnchoredPosition(edge / scale);
    if (indicator.pointer) {
      const float degrees = std::atan2(d.y, d.x) * Platform::Math::Rad2Deg - 90;
      indicator.pointer->transform().SetLocalEulerAngles({0, 0, degrees});
    }
    if (indicator.distance) {
      const int metres = static_cast<int>(std::lround(std::sqrt(groundDistance(target))));
      indicator.distance->SetText(std::to_string(metres) + "m");
    }
  }
  Hide(shown);
}
