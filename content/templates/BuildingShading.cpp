#include "content/templates/BuildingShading.hpp"

#include <algorithm>

#include "content/templates/CityMaterials.hpp"
#include "game/economy/SettingsManager.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/render/Material.hpp"

namespace Content {

void BuildingShading::Watch(const CityMaterials& looks) {
  levels_.clear();
  const size_t count = std::min({looks.buildingWhole.size(), looks.buildingPiece.size(),
                                 looks.wholeColours.size(), looks.pieceColours.size()});
  for (size_t i = 0; i < count; ++i) {
    // Level i holds powers up to 10 (i + 1); the last holds everything above.
    const std::int32_t strongest = i + 1 == count ? std::numeric_limits<std::int32_t>::max()
                                                  : static_cast<std::int32_t>(10 * (i + 1));
    // The own colours, not the materials' present ones: a city built again
    // from the same template shares materials that may be greyed out now.
    levels_.push_back({looks.buildingWhole[i], looks.buildingPiece[i], looks.wholeColours[i],
                       looks.pieceColours[i], strongest});
  }
  shownFor_ = std::numeric_limits<std::int32_t>::min();
}

Platform::Color BuildingShading::Locked(const Platform::Color& c) {
  // Dimmed as well, so a locked pale colour never passes for the cream of
  // what a new tornado breaks.
  const float grey = (0.30f * c.r + 0.59f * c.g + 0.11f * c.b) * 0.6f + 0.06f;
  const Platform::Color dull{grey, grey, grey * 1.04f, c.a};
  return Platform::Color::Lerp(c, dull, kDrain);
}

void BuildingShading::Update() {
  // Without the settings (a bare test world) the tornado's power is unknown:
  // leave the colours as they are.
  if (!Game::Managers::SettingsManager::Instance()) return;
  const auto* player = Get<Game::Actors::PlayerActor>();
  if (!player) return;
  const std::int32_t power = player->GetPlayerPower();
  if (power != shownFor_) Show(power);
}

void BuildingShading::Show(std::int32_t power) {
  shownFor_ = power;
  for (const Level& level : levels_) {
    const bool reached = power >= level.strongest;
    level.whole->SetColor(reached ? level.wholeColour : Locked(level.wholeColour));
    level.piece->SetColor(reached ? level.pieceColour : Locked(level.pieceColour));
  }
}

}  // namespace Content
