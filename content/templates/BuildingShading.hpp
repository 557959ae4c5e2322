#pragma once
// BuildingShading: shows which buildings the tornado is still too weak to
// break. Every Power level's colour (CityMaterials) shows while the
// tornado's power reaches all of that level's buildings; above, the colour
// is drained to a dull grey that keeps a hint of its hue, the usual look of
// what cannot be used yet, and each such building carries a label over its
// roof with the Power level it needs ("POWER 3", the level the upgrade
// button shows). A Power upgrade brings the next level's colour back and
// takes its labels away at once.
//
// Grey means "too strong" and nothing else: what the tornado has broken
// open was within reach, so its rubble keeps its colour.
//
// It sits on the tornado next to the PlayerActor and changes the shared
// building materials, so colours cost nothing per building; the labels are
// switched only when the power changes. Rules, pieces and colliders are
// untouched.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/Color.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

class GameSettings;

namespace Platform {
class GameObject;
class Material;
class WorldText;
}  // namespace Platform

namespace Game::Actors {
class Building;
}

namespace Content {

struct CityMaterials;

class BuildingShading final : public Platform::Component {
 public:
  // How much of a too-strong building's colour is drained to grey.
  static constexpr float kDrain = 0.7f;
  // The label: its line height in world units and how far over the roof.
  static constexpr float kLabelSize = 1.1f;
  static constexpr float kLabelLift = 1.3f;
  static constexpr const char* kLabelName = "PowerLabel";

  void Watch(const CityMaterials& looks);
  // The colour shown for `colour` while its buildings are too strong.
  static Platform::Color Locked(const Platform::Color& colour);
  // The label of a building that needs `power`: the Power level (counted
  // from 1, as the upgrade button counts) whose power reaches it.
  static std::string LabelFor(const ::GameSettings& settings, std::int32_t power);

  void Update() override;

 private:
  struct Surface {
    std::shared_ptr<Platform::Material> material;
    Platform::Color colour;  // its own, shown while the level is reached
  };
  struct Level {
    std::vector<Surface> surfaces;
    std::int32_t strongest;  // the highest power of the buildings shaded by it
  };
  struct Label {
    Platform::Ref<Game::Actors::Building> building;
    Platform::Ref<Platform::GameObject> object;
  };
  void FindLabels(const ::GameSettings& settings);
  void Show(std::int32_t power);

  std::vector<Level> levels_;
  std::vector<Label> labels_;
  bool labelsFound_ = false;
  std::int32_t shownFor_ = std::numeric_limits<std::int32_t>::min();
};

}  // namespace Content
