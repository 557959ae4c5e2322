#pragma once
// BuildingShading: greys out the buildings the tornado is still too weak to
// break. Every Power level's colour (CityMaterials) shows while the
// tornado's power reaches all of that level's buildings; above, the colour
// is drained to a dull grey that keeps a hint of its hue, the usual look of
// what cannot be used yet. A Power upgrade brings the next level's colour
// back at once.
//
// It sits on the tornado next to the PlayerActor and changes the shared
// building materials only, so it costs nothing per building; rules, pieces
// and colliders are untouched.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/camera/Color.hpp"
#include "platform/core/Component.hpp"

namespace Platform {
class Material;
}

namespace Content {

struct CityMaterials;

class BuildingShading final : public Platform::Component {
 public:
  // How much of a too-strong building's colour is drained to grey.
  static constexpr float kDrain = 0.7f;

  void Watch(const CityMaterials& looks);
  // The colour shown for `colour` while its buildings are too strong.
  static Platform::Color Locked(const Platform::Color& colour);

  void Update() override;

 private:
  struct Level {
    std::shared_ptr<Platform::Material> whole, piece;
    Platform::Color wholeColour, pieceColour;
    std::int32_t strongest;  // the highest power of the buildings shaded by it
  };
  void Show(std::int32_t power);

  std::vector<Level> levels_;
  std::int32_t shownFor_ = std::numeric_limits<std::int32_t>::min();
};

}  // namespace Content
