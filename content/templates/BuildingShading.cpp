#include "content/templates/BuildingShading.hpp"

#include <algorithm>

#include "content/templates/CityMaterials.hpp"
#include "game/city/Building.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Material.hpp"
#include "platform/ui/WorldText.hpp"

namespace Content {

void BuildingShading::Watch(const CityMaterials& looks) {
  levels_.clear();
  const size_t count =
      std::min({looks.buildingWhole.size(), looks.buildingPiece.size(), looks.buildingRubble.size(),
                looks.wholeColours.size(), looks.pieceColours.size(), looks.rubbleColours.size()});
  for (size_t i = 0; i < count; ++i) {
    // Level i holds powers up to 10 (i + 1); the last holds everything above.
    const std::int32_t strongest = i + 1 == count ? std::numeric_limits<std::int32_t>::max()
                                                  : static_cast<std::int32_t>(10 * (i + 1));
    // The own colours, not the materials' present ones: a city built again
    // from the same template shares materials that may be greyed out now.
    Level level{{{looks.buildingWhole[i], looks.wholeColours[i]},
                 {looks.buildingPiece[i], looks.pieceColours[i]},
                 {looks.buildingRubble[i], looks.rubbleColours[i]}},
                strongest};
    // The see-through twins follow, at their own alpha.
    for (size_t k = 0, solid = level.surfaces.size(); k < solid; ++k) {
      if (auto faded = looks.FadedOf(level.surfaces[k].material.get())) {
        Platform::Color c = level.surfaces[k].colour;
        c.a = faded->color().a;
        level.surfaces.push_back({std::move(faded), c});
      }
    }
    levels_.push_back(std::move(level));
  }
  labels_.clear();
  labelsFound_ = false;
  shownFor_ = std::numeric_limits<std::int32_t>::min();
}

Platform::Color BuildingShading::Locked(const Platform::Color& c) {
  // Dimmed as well, so a locked pale colour never passes for the cream of
  // what a new tornado breaks.
  const float grey = (0.30f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.6f + 0.06f;
  const Platform::Color dull{grey, grey, grey * 1.04f, c.a};
  return Platform::Color::Lerp(c, dull, kDrain);
}

std::string BuildingShading::LabelFor(const ::GameSettings& s, std::int32_t power) {
  // The first level whose PowerAtLevel reaches `power`, counted from 1. In
  // 64 bits: the tuning is outside data. A tuning without growth names the
  // power itself, as no level would ever reach it.
  const std::int64_t step = s.PowerIncreaseByLevel;
  const std::int64_t missing = static_cast<std::int64_t>(power) - s.PowerBase;
  if (step <= 0) return "POWER " + std::to_string(power);
  const std::int64_t level = missing <= 0 ? 0 : (missing + step - 1) / step;
  return "POWER " + std::to_string(level + 1);
}

void BuildingShading::Update() {
  // Without the settings (a bare test world) the tornado's power is unknown:
  // leave the colours as they are.
  if (!Game::Managers::SettingsManager::Instance()) return;
  const auto* player = Get<Game::Actors::PlayerActor>();
  if (!player) return;
  if (!labelsFound_) FindLabels(Game::Managers::SettingsManager::GameSettings());
  const std::int32_t power = player->GetPlayerPower();
  if (power != shownFor_) Show(power);
}

// The level's buildings are all built when its tornado first updates; each
// has its label, whose text follows the tuning.
void BuildingShading::FindLabels(const ::GameSettings& settings) {
  labelsFound_ = true;
  for (Game::Actors::Building* b : world().FindAll<Game::Actors::Building>()) {
    for (Platform::WorldText* text : b->gameObject().FindAllInChildren<Platform::WorldText>(true)) {
      if (text->gameObject().name() != kLabelName) continue;
      text->SetText(LabelFor(settings, b->BuildingPower()));
      labels_.push_back({*b, text->gameObject()});
    }
  }
}

void BuildingShading::Show(std::int32_t power) {
  shownFor_ = power;
  for (const Level& level : levels_) {
    const bool reached = power >= level.strongest;
    for (const Surface& s : level.surfaces)
      s.material->SetColor(reached ? s.colour : Locked(s.colour));
  }
  for (const Label& label : labels_) {
    if (label.building && label.object)
      label.object->SetActive(label.building->BuildingPower() > power);
  }
}

}  // namespace Content
