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
//   "Outskirts"  (built with the walls) the land beyond the walls, so no view shows the world's
//             end: grass to the horizon (inside the fog) crossed by asphalt
//             streets, and low blocks near the walls. Drawn only: no
//             collider, no tag, no Building, so nothing there can be hit,
//             broken or counted. Laid out from the city's size alone (the
//             same city always gets the same outskirts).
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
  // The street grid's pitch and street width, the depth of the band of
  // blocks beyond the walls, and how far the land reaches past them.
  static constexpr float kOutskirtsPitch = 16.0f;
  static constexpr float kOutskirtsStreet = 4.0f;
  static constexpr float kOutskirtsBlockBand = 72.0f;
  static constexpr float kOutskirtsReach = 320.0f;

  static void BuildWalls(Platform::World& world, Platform::Transform& parent,
                         const CityLayout& city, const CityMaterials& looks);
  static Platform::GameObject& BuildOutskirts(Platform::World& world, Platform::Transform& parent,
                                              const CityLayout& city, const CityMaterials& looks);
  // Names the boundary layer (harmless when it is named already).
  static void NameLayers();
};

}  // namespace Content
