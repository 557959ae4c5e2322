#pragma once
// BuildingFade: keeps the tornado in sight. A building standing between the
// camera and the funnel is drawn see-through (its materials' faded twins,
// CityMaterials::kFadedAlpha) while it hides the funnel, and solid again
// once the view is clear for kHoldSeconds, so a building at the edge of the
// line of sight does not flicker.
//
// Hiding is tested with a few sight lines from the camera to points up the
// funnel, against each building's box (its "Building" trigger). The lines
// stop kNearTornado short of the funnel's axis: the building the tornado is
// eating is beside it, not in front of it. Destroyed buildings (their pieces
// fallen) are left as they are.
//
// It sits on the tornado and runs after the camera has been placed for the
// frame. Only drawing changes: rules, colliders and the building's models
// stay as they are.
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"

namespace Platform {
class Material;
class MeshView;
}  // namespace Platform

namespace Game::Actors {
class Building;
}

namespace Content {

struct CityMaterials;

class BuildingFade final : public Platform::Component {
 public:
  static constexpr Platform::ExecutionOrder executionOrder{10002};
  static constexpr float kHoldSeconds = 0.25f;
  static constexpr float kNearTornado = 2.5f;
  // Heights of the sight lines' ends over the tornado's foot, in funnel
  // heights (the funnel is kFunnelHeight tall at scale 1).
  static constexpr float kFunnelHeight = 9.6f;

  void Watch(const CityMaterials& looks);
  // Is this building drawn see-through now?
  bool IsFaded(const Game::Actors::Building& building) const;

  void LateUpdate() override;

 private:
  struct Drawn {
    Platform::Ref<Platform::MeshView> view;
    std::shared_ptr<Platform::Material> solid, faded;
  };
  struct Watched {
    Platform::Ref<Game::Actors::Building> building;
    Platform::Vector3 min, max;  // its box, world space
    std::vector<Drawn> drawn;
    bool faded = false;
    float clearFor = 0;  // seconds since it last hid the funnel
  };
  void FindBuildings();
  bool Hides(const Watched& w, const Platform::Vector3& eye, const Platform::Vector3& foot,
             float height) const;
  static void Apply(Watched& w, bool faded);

  // The building materials with their twins, copied: the template's
  // materials outlive no promise made to this component.
  std::vector<std::pair<std::shared_ptr<Platform::Material>, std::shared_ptr<Platform::Material>>>
      fades_;
  std::vector<Watched> watched_;
  bool found_ = false;
};

}  // namespace Content
