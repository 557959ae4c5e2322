#include "content/templates/BuildingTemplate.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "content/templates/BuildingShading.hpp"
#include "content/templates/CellHash.hpp"
#include "game/city/Building.hpp"
#include "game/city/BuildingPiece.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/ui/WorldText.hpp"

namespace Content {

namespace {

Platform::Transform& Draw(Platform::World& world, Platform::Transform& parent,
                          const Platform::Vector3& centre, const Platform::Vector3& size,
                          const std::shared_ptr<Platform::Material>& look) {
  Platform::GameObject& visual = world.CreateGameObject("Visual", &parent);
  visual.transform().SetLocalPosition(centre);
  visual.transform().SetLocalScale(size);
  visual.AddComponent<Platform::MeshView>(Platform::MeshShape::Cube, look);
  return visual.transform();
}

// A tilt of a few degrees for the drawn cube of piece (x, y, z), the same in
// every run (a hash of the cell, not the game's random numbers, which the
// rules draw from): the standing pieces read as a heap of broken blocks,
// not as the intact walls. Only the drawing tilts; colliders stay square.
Platform::Vector3 RubbleTilt(int x, int y, int z) {
  // [-1, 1] for each of the three axes.
  auto unit = [&](std::uint32_t axis) {
    return static_cast<float>(Content::CellHash(x, y, z, axis) % 2001u) / 1000.0f - 1.0f;
  };
  return {unit(0) * BuildingTemplate::kRubbleTilt, unit(1) * BuildingTemplate::kRubbleTilt,
          unit(2) * BuildingTemplate::kRubbleTilt};
}

void BuildPiece(Platform::World& world, Game::Actors::Building& building,
                Platform::Transform& pieces, const Platform::Vector3& centre,
                const Platform::Vector3& cell, const std::string& name,
                const std::shared_ptr<Platform::Material>& look, const Platform::Vector3& tilt) {
  Platform::GameObject& object = world.CreateGameObject(name, &pieces);
  object.SetTag(BuildingTemplate::kPieceTag);
  object.transform().SetLocalPosition(centre);
  const Platform::Vector3 size = cell * BuildingTemplate::kPieceFill;
  auto& body = object.AddComponent<Platform::RigidBody>();
  body.SetMass(BuildingTemplate::kPieceMass);
  body.SetIsKinematic(true);
  object.AddComponent<Platform::MeshCollider>().SetBox(size);
  object.AddComponent<Platform::BoxCollider>().SetSize(size);
  auto& piece = object.AddComponent<BuildingPiece>();
  piece.connectedBuidling = building;
  building.pieces.push_back(piece);
  Draw(world, object.transform(), {0, 0, 0}, size, look).SetLocalEulerAngles(tilt);
}

// The "POWER n" label over the roof of a building too strong for the
// tornado; BuildingShading writes its text and shows it while that holds.
void PowerLabel(Platform::World& world, Platform::Transform& root, const Platform::Vector3& size) {
  Platform::GameObject& object = world.CreateGameObject(BuildingShading::kLabelName, &root);
  object.transform().SetLocalPosition({0, size.y + BuildingShading::kLabelLift, 0});
  auto& label = object.AddComponent<Platform::WorldText>();
  label.SetColor(BuildingTemplate::kLabelColour);
  label.SetFontSize(BuildingShading::kLabelSize);
}

// A burst of grit and chips in the building's colour, thrown out when the
// tornado breaks it open: it sits on the piece model, which the building
// shows at that moment, and plays once each time it is shown.
void Debris(Platform::World& world, Platform::Transform& pieces, const Platform::Vector3& size,
            const Platform::Material& look) {
  Platform::GameObject& object = world.CreateGameObject("Debris", &pieces);
  object.transform().SetLocalPosition({0, size.y / 2, 0});
  auto& debris = object.AddComponent<Platform::ParticleSystem>();
  auto& main = debris.main();
  main.loop = false;
  main.duration = 0.3f;
  main.startLifetime = {0.7f, 1.3f};
  main.startSpeed = {3.0f, 7.0f};
  main.startSize = {0.25f, 0.6f};
  const Platform::Color c = look.color();
  main.startColor = {Platform::Color(c.r, c.g, c.b, 1), Platform::Color(0.62f, 0.58f, 0.52f, 0.8f)};
  main.gravityModifier = 1.0f;
  main.simulationSpace = Platform::ParticleSystemSimulationSpace::World;
  main.maxParticles = 40;
  debris.emission().rateOverTime = 0.0f;
  debris.emission().bursts.push_back({0.0f, 30});
  debris.shape().shapeType = Platform::ParticleSystem::ShapeType::Sphere;
  debris.shape().radius = std::min({size.x, size.y, size.z}) / 2;
}

}  // namespace

Game::Actors::Building& BuildingTemplate::Build(Platform::World& world, Platform::Transform& parent,
                                                int index, const CityLayout::Building& entry,
                                                const CityMaterials& looks) {
  Platform::GameObject& root = world.CreateGameObject("Building " + std::to_string(index), &parent);
  root.SetTag(kBuildingTag);
  root.transform().SetLocalPosition(entry.position);
  const Platform::Vector3 size = entry.size;
  auto& collider = root.AddComponent<Platform::BoxCollider>();
  collider.SetSize(size);
  collider.SetCenter({0, size.y / 2, 0});
  // A trigger: the tornado only needs to touch it, and released pieces
  // falling inside it must not be pushed out.
  collider.SetIsTrigger(true);
  auto& building = root.AddComponent<Game::Actors::Building>();
  building.buildingPower = entry.power;

  Platform::GameObject& whole = world.CreateGameObject("Whole", &root.transform());
  Draw(world, whole.transform(), {0, size.y / 2, 0}, size, looks.WholeFor(entry.power));
  building.buildingWhole = whole;

  Platform::GameObject& pieces = world.CreateGameObject("Pieces", &root.transform());
  pieces.SetActive(false);
  building.buildingPiece = pieces;
  const auto& grid = entry.pieces;
  const Platform::Vector3 cell{size.x / static_cast<float>(grid[0]),
                               size.y / static_cast<float>(grid[1]),
                               size.z / static_cast<float>(grid[2])};
  const auto& look = looks.PieceFor(entry.power);
  const auto& rubble = looks.RubbleFor(entry.power);
  Debris(world, pieces.transform(), size, *look);
  for (int y = 0; y < grid[1]; ++y) {
    for (int x = 0; x < grid[0]; ++x) {
      for (int z = 0; z < grid[2]; ++z) {
        const Platform::Vector3 centre{-size.x / 2 + cell.x * (static_cast<float>(x) + 0.5f),
                                       cell.y * (static_cast<float>(y) + 0.5f),
                                       -size.z / 2 + cell.z * (static_cast<float>(z) + 0.5f)};
        // The two shades alternate like a checker board, so each cut shows.
        BuildPiece(world, building, pieces.transform(), centre, cell,
                   "Piece " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z),
                   (x + y + z) % 2 == 0 ? look : rubble, RubbleTilt(x, y, z));
      }
    }
  }
  PowerLabel(world, root.transform(), size);
  return building;
}

}  // namespace Content
