#pragma once
// The ground and the boundary walls of a city.
//
//   "Ground"  tag "Ground": a static box whose top is y = 0, centred on the
//             origin, the size of the city's ground; released pieces come to
//             rest on it. Its children "Lot" are drawn planes, a grass lot
//             under each building, the asphalt between them the streets.
//   "Wall N/E/S/W"  layer "MapBoundary": four static boxes just outside the
//             ground's edges, as high and thick as the city says. The
//             tornado's look-ahead stops it in front of them.
#include "content/levels/CityLayout.hpp"
#include "content/templates/CityMaterials.hpp"

namespace Platform {
class GameObject;
class Transform;
class World;
}  // namespace Platform

namespace Content {

class GroundTemplate {
 public:
  static constexpr const char* kGroundTag = "Ground";
  static constexpr const char* kBoundaryLayerName = "MapBoundary";
  // The layer the walls sit on (a user layer, named at first use).
  static constexpr int kBoundaryLayer = 8;

  static Platform::GameObject& BuildGround(Platform::World& world, Platform::Transform& parent,
                                           const CityLayout& city, const CityMaterials& looks);
  static void BuildWalls(Platform::World& world, Platform::Transform& parent,
                         const CityLayout& city, const CityMaterials& looks);
  // Names the boundary layer (harmless when it is named already).
  static void NameLayers();
};

}  // namespace Content
