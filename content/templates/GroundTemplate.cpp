#include "content/templates/GroundTemplate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/templates/CellHash.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/render/MeshView.hpp"

namespace Content {

namespace {

constexpr float kGroundDepth = 1.0f;

// How far a lot reaches past its building's footprint, and how high over
// the ground it lies.
constexpr float kLotMargin = 1.2f;
constexpr float kLotLift = 0.03f;

// A static box of `size` whose visual is a unit cube scaled on a child, so
// the object itself keeps scale 1.
Platform::GameObject& StaticBox(Platform::World& world, const char* name,
                                Platform::Transform& parent, const Platform::Vector3& centre,
                                const Platform::Vector3& size,
                                const std::shared_ptr<Platform::Material>& look) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  object.transform().SetLocalPosition(centre);
  object.AddComponent<Platform::BoxCollider>().SetSize(size);
  Platform::GameObject& visual = world.CreateGameObject("Visual", &object.transform());
  visual.transform().SetLocalScale(size);
  visual.AddComponent<Platform::MeshView>(Platform::MeshShape::Cube, look);
  return object;
}

void DrawnOnly(Platform::World& world, Platform::Transform& parent, const char* name,
               Platform::MeshShape shape, const Platform::Vector3& centre,
               const Platform::Vector3& size, const std::shared_ptr<Platform::Material>& look) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  object.transform().SetLocalPosition(centre);
  object.transform().SetLocalScale(size);
  object.AddComponent<Platform::MeshView>(shape, look);
}

// A number in [0, 1) for cell (i, j) and draw k, the same in every run (a
// hash, not the game's random numbers, which the rules draw from).
float CellNoise(int i, int j, int k) {
  return static_cast<float>(Content::CellHash(i, j, k) % 10000u) / 10000.0f;
}

// Below the city's ground top (y = 0), so the city's own ground covers what
// lies under it, and apart from each other so they never fight over depth.
constexpr float kOutskirtsGroundY = -0.06f;
constexpr float kOutskirtsStreetY = -0.03f;

}  // namespace

void GroundTemplate::NameLayers() {
  if (Platform::LayerMask::NameToLayer(kBoundaryLayerName) < 0) {
    Platform::LayerMask::SetLayerName(kBoundaryLayer, kBoundaryLayerName);
  }
}

Platform::GameObject& GroundTemplate::BuildGround(Platform::World& world,
                                                  Platform::Transform& parent,
                                                  const CityLayout& city,
                                                  const CityMaterials& looks) {
  const Platform::Vector3 size{city.groundSize.x, kGroundDepth, city.groundSize.y};
  Platform::GameObject& ground = world.CreateGameObject("Ground", &parent);
  ground.transform().SetLocalPosition({0, -kGroundDepth / 2, 0});
  ground.AddComponent<Platform::BoxCollider>().SetSize(size);
  ground.SetTag(kGroundTag);
  // Only the box's top can be seen (the walls and the outskirts hide its
  // sides), so it is drawn as a plane: planes are drawn after the city,
  // highest first, so a software renderer shades only the ground that shows
  // between the buildings and the lots, not the whole screen under them.
  Platform::GameObject& top = world.CreateGameObject("Visual", &ground.transform());
  top.transform().SetLocalPosition({0, kGroundDepth / 2, 0});
  top.transform().SetLocalScale({size.x, 1, size.z});
  top.AddComponent<Platform::MeshView>(Platform::MeshShape::Plane, looks.ground);
  // A lot under every building, drawn only: the ground's own box is what
  // pieces land on. The lots sit a hair above the ground's top so the two
  // never fight over the same depth.
  for (const CityLayout::Building& b : city.buildings) {
    Platform::GameObject& lot = world.CreateGameObject("Lot", &ground.transform());
    lot.transform().SetLocalPosition({b.position.x, kGroundDepth / 2 + kLotLift, b.position.z});
    lot.transform().SetLocalScale({b.size.x + 2 * kLotMargin, 1, b.size.z + 2 * kLotMargin});
    lot.AddComponent<Platform::MeshView>(Platform::MeshShape::Plane, looks.lot);
  }
  return ground;
}

void GroundTemplate::BuildWalls(Platform::World& world, Platform::Transform& parent,
                                const CityLayout& city, const CityMaterials& looks) {
  NameLayers();
  const float hx = city.groundSize.x / 2;
  const float hz = city.groundSize.y / 2;
  const float t = city.wallThickness;
  const float h = city.wallHeight;
  struct Wall {
    const char* name;
    Platform::Vector3 centre;
    Platform::Vector3 size;
  };
  // The long walls run past the corners so the ring is closed.
  const Wall walls[] = {
      {"Wall N", {0, h / 2, hz + t / 2}, {2 * hx + 2 * t, h, t}},
      {"Wall S", {0, h / 2, -hz - t / 2}, {2 * hx + 2 * t, h, t}},
      {"Wall E", {hx + t / 2, h / 2, 0}, {t, h, 2 * hz}},
      {"Wall W", {-hx - t / 2, h / 2, 0}, {t, h, 2 * hz}},
  };
  const int layer = Platform::LayerMask::NameToLayer(kBoundaryLayerName);
  for (const Wall& w : walls) {
    Platform::GameObject& wall = StaticBox(world, w.name, parent, w.centre, w.size, looks.wall);
    wall.SetLayer(layer);
  }
  BuildOutskirts(world, parent, city, looks);
}

}  // namespace Content

namespace Content {

Platform::GameObject& GroundTemplate::BuildOutskirts(Platform::World& world,
                                                     Platform::Transform& parent,
                                                     const CityLayout& city,
                                                     const CityMaterials& looks) {
  Platform::GameObject& root = world.CreateGameObject("Outskirts", &parent);
  Platform::Transform& at = root.transform();
  // Past the walls' outer faces, with a street's width kept clear along them.
  const float edgeX = city.groundSize.x / 2 + city.wallThickness + kOutskirtsStreet;
  const float edgeZ = city.groundSize.y / 2 + city.wallThickness + kOutskirtsStreet;
  const float reachX = edgeX + kOutskirtsReach, reachZ = edgeZ + kOutskirtsReach;
  DrawnOnly(world, at, "Land", Platform::MeshShape::Plane, {0, kOutskirtsGroundY, 0},
            {2 * reachX, 1, 2 * reachZ}, looks.outskirtsGround);

  // Streets on the grid lines x = i * pitch and z = j * pitch, the whole way
  // to the horizon (the city's ground hides their middle).
  const float p = kOutskirtsPitch;
  const int linesX = static_cast<int>(std::ceil(reachX / p));
  const int linesZ = static_cast<int>(std::ceil(reachZ / p));
  for (int i = -linesX; i <= linesX; ++i) {
    DrawnOnly(world, at, "Street", Platform::MeshShape::Plane,
              {static_cast<float>(i) * p, kOutskirtsStreetY, 0}, {kOutskirtsStreet, 1, 2 * reachZ},
              looks.outskirtsStreet);
  }
  for (int j = -linesZ; j <= linesZ; ++j) {
    DrawnOnly(world, at, "Street", Platform::MeshShape::Plane,
              {0, kOutskirtsStreetY, static_cast<float>(j) * p}, {2 * reachX, 1, kOutskirtsStreet},
              looks.outskirtsStreet);
  }
  // Ring streets along the walls, so the city's edge reads as a road.
  const float ring = kOutskirtsStreet;
  DrawnOnly(world, at, "Street", Platform::MeshShape::Plane,
            {0, kOutskirtsStreetY, edgeZ - ring / 2}, {2 * edgeX, 1, ring}, looks.outskirtsStreet);
  DrawnOnly(world, at, "Street", Platform::MeshShape::Plane,
            {0, kOutskirtsStreetY, -edgeZ + ring / 2}, {2 * edgeX, 1, ring}, looks.outskirtsStreet);
  DrawnOnly(world, at, "Street", Platform::MeshShape::Plane,
            {edgeX - ring / 2, kOutskirtsStreetY, 0}, {ring, 1, 2 * edgeZ}, looks.outskirtsStreet);
  DrawnOnly(world, at, "Street", Platform::MeshShape::Plane,
            {-edgeX + ring / 2, kOutskirtsStreetY, 0}, {ring, 1, 2 * edgeZ}, looks.outskirtsStreet);

  // Low blocks in the cells between the streets, in a band beyond the
  // walls: one to three each, or a cell left as a park.
  if (looks.outskirtsBlocks.empty()) return root;
  const float band = kOutskirtsBlockBand;
  const int cellsX = static_cast<int>(std::ceil((edgeX + band) / p));
  const int cellsZ = static_cast<int>(std::ceil((edgeZ + band) / p));
  const float lot = p - kOutskirtsStreet;  // a cell's land between its streets
  for (int i = -cellsX; i < cellsX; ++i) {
    for (int j = -cellsZ; j < cellsZ; ++j) {
      const float x0 = static_cast<float>(i) * p + kOutskirtsStreet / 2;
      const float z0 = static_cast<float>(j) * p + kOutskirtsStreet / 2;
      const float x1 = x0 + lot, z1 = z0 + lot;
      const bool inside = x1 > -edgeX && x0 < edgeX && z1 > -edgeZ && z0 < edgeZ;
      const bool beyond =
          x0 > edgeX + band || x1 < -edgeX - band || z0 > edgeZ + band || z1 < -edgeZ - band;
      if (inside || beyond || CellNoise(i, j, 0) < 0.2f) continue;
      const int count = 1 + static_cast<int>(CellNoise(i, j, 1) * 3);
      for (int k = 0; k < count; ++k) {
        // Each block in its own share of the cell, along x.
        const float share = lot / static_cast<float>(count);
        const float w = share * (0.55f + 0.35f * CellNoise(i, j, 2 + k));
        const float d = lot * (0.5f + 0.4f * CellNoise(i, j, 5 + k));
        const float h = 1.2f + 3.3f * CellNoise(i, j, 8 + k);
        const float cx = x0 + share * (static_cast<float>(k) + 0.5f);
        const float cz = z0 + lot / 2 + (lot - d) * (CellNoise(i, j, 11 + k) - 0.5f);
        const auto look = static_cast<std::size_t>(
            CellNoise(i, j, 14 + k) * static_cast<float>(looks.outskirtsBlocks.size()));
        DrawnOnly(world, at, "Block", Platform::MeshShape::Cube, {cx, h / 2, cz}, {w, h, d},
                  looks.outskirtsBlocks[std::min(look, looks.outskirtsBlocks.size() - 1)]);
      }
    }
  }
  return root;
}

}  // namespace Content
