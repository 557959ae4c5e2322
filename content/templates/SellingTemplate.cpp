/*
 * Assembles the selling corner from game objects, trigger boxes and scaled meshes. Shape makes a
 * drawn child, and Area and Cylinder build on it to add a trigger or a spinning node. The Build
 * methods place the results from the city layout and hand key points to the game components as
 * transforms. The converter must already be placed when the sell area is built, because the sell
 * area's end point is computed from its world position.
 */
#include "content/templates/SellingTemplate.hpp"

#include "game/economy/MoneyConverter.hpp"
#include "game/economy/SellArea.hpp"
#include "game/ui/ConverterPop.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/render/MeshView.hpp"

namespace Content {

namespace {

constexpr float kPadThickness = 0.05f;
constexpr float kAreaHeight = 3.0f;  // the trigger's height over the pad
const Platform::Vector3 kBodySize{3.0f, 2.5f, 2.0f};
constexpr float kCylinderLength = 1.4f;
constexpr float kCylinderDiameter = 0.8f;

Platform::GameObject& Shape(Platform::World& world, const char* name, Platform::Transform& parent,
                            Platform::MeshShape shape, const Platform::Vector3& position,
                            const Platform::Vector3& scale,
                            const std::shared_ptr<Platform::Material>& look) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalScale(scale);
  object.AddComponent<Platform::MeshView>(shape, look);
  return object;
}

// A flat pad with a trigger box above it, tagged for the tornado.
Platform::GameObject& Area(Platform::World& world, const char* name, Platform::Transform& parent,
                           const CityLayout::Area& area, const char* tag,
                           const std::shared_ptr<Platform::Material>& look) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  object.SetTag(tag);
  object.transform().SetLocalPosition(area.position);
  auto& box = object.AddComponent<Platform::BoxCollider>();
  // The layout's size is two-dimensional, so its y becomes the depth along z. An area of 4 by 6
  // gives a 4 x 3 x 6 box, and raising the centre by 1.5 puts its bottom at the object's origin.
  box.SetSize({area.size.x, kAreaHeight, area.size.y});
  box.SetCenter({0, kAreaHeight / 2, 0});
  box.SetIsTrigger(true);
  Shape(world, "Pad", object.transform(), Platform::MeshShape::Cube, {0, kPadThickness / 2, 0},
        {area.size.x, kPadThickness, area.size.y}, look);
  return object;
}

// A cylinder lying along the machine's x axis on a node that spins about x.
Platform::Transform& Cylinder(Platform::World& world, const char* name, Platform::Transform& parent,
                              const Platform::Vector3& position, const CityMaterials& looks) {
  Platform::GameObject& node = world.CreateGameObject(name, &parent);
  node.transform().SetLocalPosition(position);
  Platform::GameObject& mesh =
      Shape(world, "Mesh", node.transform(), Platform::MeshShape::Cylinder, {0, 0, 0},
            {kCylinderDiameter, kCylinderLength / 2, kCylinderDiameter}, looks.converterCylinder);
  // Tips the mesh's long y axis onto the node's x, leaving the node itself unrotated for the spin.
  // The y scale above is half the length, 0.7 for 1.4, which presumes a mesh two units tall at
  // scale 1.
  mesh.transform().SetLocalEulerAngles({0, 0, 90});
  // Hung on the node, not on the scaled mesh, so it turns with the spin but keeps its own
  // proportions. Centred on the cylinder's surface at 0.4 and 0.15 high, it sticks out by 0.075.
  Shape(world, "Fin", node.transform(), Platform::MeshShape::Cube, {0, kCylinderDiameter / 2, 0},
        {kCylinderLength * 0.9f, 0.15f, 0.1f}, looks.converterBody);
  return node.transform();
}

}  // namespace

MoneyConverter& SellingTemplate::BuildConverter(Platform::World& world, Platform::Transform& parent,
                                                const CityLayout& city,
                                                const Platform::Template& bill,
                                                const CityMaterials& looks) {
  Platform::GameObject& root = world.CreateGameObject("Converter", &parent);
  root.transform().SetLocalPosition(city.converterPosition);
  root.transform().SetLocalEulerAngles({0, city.converterRotationY, 0});
  // Raised by half its height, the body stands on the root's origin. It is a sibling of the
  // cylinders and points, so scaling it does not move them.
  Platform::GameObject& body = Shape(world, "Body", root.transform(), Platform::MeshShape::Cube,
                                     {0, kBodySize.y / 2, 0}, kBodySize, looks.converterBody);
  auto& converter = root.AddComponent<MoneyConverter>();
  // The machine swells as each bill comes out.
  root.AddComponent<ConverterPop>().body = body.transform();
  converter.moneyPrefab = bill;
  // The axes lie at height 2.6, 0.1 over the body's top, so the lower part of each cylinder is
  // sunk in the body. Offsets of 0.45 either way leave a gap of 0.1 between the two.
  converter.cylinder1 =
      Cylinder(world, "Cylinder1", root.transform(), {0, kBodySize.y + 0.1f, -0.45f}, looks);
  converter.cylinder2 =
      Cylinder(world, "Cylinder2", root.transform(), {0, kBodySize.y + 0.1f, 0.45f}, looks);
  Platform::GameObject& spawn = world.CreateGameObject("SpawnPos", &root.transform());
  spawn.transform().SetLocalPosition({0, kBodySize.y + 0.6f, kBodySize.z / 2});
  converter.spawnPos = spawn.transform();
  Platform::GameObject& area = world.CreateGameObject("MoneyArea", &root.transform());
  area.transform().SetLocalPosition({0, 0.05f, kMoneyAreaDistance});
  converter.moneyArea = area.transform();
  return converter;
}

SellArea& SellingTemplate::BuildSellArea(Platform::World& world, Platform::Transform& parent,
                                         const CityLayout& city, const MoneyConverter& converter,
                                         const CityMaterials& looks) {
  Platform::GameObject& object =
      Area(world, "SellArea", parent, city.sellArea, kSellAreaTag, looks.sellArea);
  auto& area = object.AddComponent<SellArea>();
  Platform::GameObject& end = world.CreateGameObject("SellEndPos", &object.transform());
  // Set in world space because the point hangs under the sell area, not the converter. It is
  // computed once, so moving the converter afterwards would leave it behind.
  end.transform().SetPosition(converter.transform().position() +
                              Platform::Vector3(0, kIntakeHeight, 0));
  Shape(world, "Marker", end.transform(), Platform::MeshShape::Sphere, {0, 0, 0},
        Platform::Vector3(0.3f), looks.sellPoint);
  area.sellEndPos = end.transform();
  return area;
}

Platform::GameObject& SellingTemplate::BuildUpgradeArea(Platform::World& world,
                                                        Platform::Transform& parent,
                                                        const CityLayout::Area& area,
                                                        const CityMaterials& looks) {
  return Area(world, "UpgradeArea", parent, area, kUpgradeAreaTag, looks.upgradeArea);
}

}  // namespace Content
