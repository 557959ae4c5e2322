#include "content/templates/TornadoTemplate.hpp"

#include "content/templates/CityMaterials.hpp"
#include "game/tornado/CharacterMovement.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/ParticleSystem.hpp"

namespace Content {

namespace {

constexpr float kBoneSpacing = 1.6f;
// Funnel ring diameters from the ground up, and the rings' height.
constexpr float kRingDiameters[4] = {0.8f, 1.6f, 2.6f, 3.8f};
constexpr float kRingHeight = 0.8f;  // half the cylinder's height of 2 x 0.8

Platform::Transform& Point(Platform::World& world, const char* name, Platform::Transform& parent,
                           const Platform::Vector3& position) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  object.transform().SetLocalPosition(position);
  return object.transform();
}

void Ring(Platform::World& world, Platform::Transform& bone, float diameter,
          const std::shared_ptr<Platform::Material>& look) {
  Platform::GameObject& ring = world.CreateGameObject("Ring", &bone);
  ring.transform().SetLocalPosition({0, kRingHeight, 0});
  ring.transform().SetLocalScale({diameter, kRingHeight, diameter});
  ring.AddComponent<Platform::MeshView>(Platform::MeshShape::Cylinder, look);
}

// The funnel: bone k sits kBoneSpacing above bone k-1 and is its child.
void BuildFunnel(Platform::World& world, Platform::Transform& visual, const CityMaterials& looks,
                 Game::Actors::CharacterMovement& movement) {
  Platform::Ref<Platform::Transform>* bones[4] = {&movement.bone1, &movement.bone2, &movement.bone3,
                                                  &movement.bone4};
  Platform::Transform* parent = &visual;
  for (int k = 0; k < 4; ++k) {
    Platform::Transform& bone = Point(world, "Bone", *parent, {0, k == 0 ? 0.0f : kBoneSpacing, 0});
    Ring(world, bone, kRingDiameters[k], k == 0 ? looks.funnelCore : looks.funnel);
    *bones[k] = bone;
    parent = &bone;
  }
}

Platform::ParticleSystem& Dust(Platform::World& world, Platform::Transform& parent) {
  Platform::GameObject& object = world.CreateGameObject("Dust", &parent);
  object.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
  auto& dust = object.AddComponent<Platform::ParticleSystem>();
  dust.main().startLifetime = {1.0f, 1.6f};
  dust.main().startSpeed = {2.0f, 4.0f};
  dust.main().startSize = {0.2f, 0.5f};
  dust.main().startColor = {Platform::Color(0.65f, 0.60f, 0.52f, 0.8f),
                            Platform::Color(0.80f, 0.78f, 0.74f, 0.6f)};
  dust.main().maxParticles = 200;
  dust.emission().rateOverTime = 40.0f;
  dust.shape().shapeType = Platform::ParticleSystem::ShapeType::Cone;
  dust.shape().radius = 1.2f;
  dust.shape().angle = 30;
  auto& swirl = dust.velocityOverLifetime();
  swirl.enabled = true;
  swirl.orbitalZ = 360.0f;  // about the cone's axis, which points up
  return dust;
}

Platform::ParticleSystem& LevelUp(Platform::World& world, Platform::Transform& parent) {
  Platform::GameObject& object = world.CreateGameObject("LevelUp", &parent);
  auto& burst = object.AddComponent<Platform::ParticleSystem>();
  burst.main().playOnAwake = false;
  burst.main().loop = false;
  burst.main().duration = 1.0f;
  burst.main().startLifetime = 0.8f;
  burst.main().startSpeed = {3.0f, 6.0f};
  burst.main().startSize = 0.35f;
  burst.main().startColor = Platform::Color(1.0f, 0.85f, 0.2f, 1.0f);
  burst.emission().rateOverTime = 0.0f;
  burst.emission().bursts.push_back({0.0f, 40});
  burst.shape().shapeType = Platform::ParticleSystem::ShapeType::Sphere;
  burst.shape().radius = 1.5f;
  return burst;
}

}  // namespace

Game::Actors::PlayerActor& TornadoTemplate::Build(Platform::World& world,
                                                  Platform::Transform& parent,
                                                  const Platform::Vector3& start,
                                                  const CityMaterials& looks) {
  Platform::GameObject& root = world.CreateGameObject("Tornado", &parent);
  root.transform().SetLocalPosition(start);
  root.AddComponent<Platform::RigidBody>().SetIsKinematic(true);
  auto& movement = root.AddComponent<Game::Actors::CharacterMovement>();
  auto& player = root.AddComponent<Game::Actors::PlayerActor>();
  movement.playerTransform = root.transform();
  movement.playerBaseSpeed = kBaseSpeed;
  player.characterMovement = movement;

  Platform::Transform& visual = Point(world, "Visual", root.transform(), {0, 0, 0});
  BuildFunnel(world, visual, looks, movement);
  player.playerVisual = visual;

  Platform::Transform& width = Point(world, "ColliderWidth", root.transform(), {0, 0, 0});
  auto& contact = width.gameObject().AddComponent<Platform::CapsuleCollider>();
  contact.SetDirection(1);
  contact.SetRadius(kContactRadius);
  contact.SetHeight(kContactHeight);
  contact.SetCenter({0, kContactHeight / 2, 0});
  contact.SetIsTrigger(true);
  player.colliderWidth = width;

  player.brickParentTransform = Point(world, "BrickCarrier", root.transform(), {0, 1.1f, 0});
  player.moneyParentTransform = Point(world, "MoneyCarrier", root.transform(), {0, 1.0f, 0});
  player.brickSellStartPos = Point(world, "BrickSellStart", root.transform(), {0, 2.0f, 0});
  player.cameraFollowTransform = Point(world, "CameraFollow", root.transform(), {0, 0, 0});
  player.moneyTextParent = Point(world, "MoneyTextParent", root.transform(), {0, 3.0f, 0});
  player.trailFollowPoint = Point(world, "TrailFollow", root.transform(), {0, 0.2f, 0});
  player.buildingStormPos = Point(world, "BuildingStorm", root.transform(), {0, 4.0f, 0});
  player.destructionParticle = Point(world, "DestructionParticle", root.transform(), {0, 1.0f, 0});
  movement.tornadoParticle = Dust(world, root.transform());
  player.levelUpParticle = LevelUp(world, root.transform());

  Platform::Transform& pointer = Point(world, "SellPointer", root.transform(), {0, 5.0f, 0});
  pointer.gameObject().AddComponent<Platform::MeshView>(Platform::MeshShape::Sphere, looks.marker);
  player.pointerOfSellArea = pointer.gameObject();
  return player;
}

}  // namespace Content
