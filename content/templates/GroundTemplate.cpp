#include "content/templates/GroundTemplate.hpp"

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
  Platform::GameObject& ground =
      StaticBox(world, "Ground", parent, {0, -kGroundDepth / 2, 0}, size, looks.ground);
  ground.SetTag(kGroundTag);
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
}

}  // namespace Content
