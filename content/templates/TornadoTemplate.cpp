#include "content/templates/TornadoTemplate.hpp"

#include "content/templates/BuildingFade.hpp"
#include "content/templates/BuildingShading.hpp"
#include "content/templates/CityMaterials.hpp"
#include "content/templates/FunnelSwirl.hpp"
#include "content/templates/ReachRing.hpp"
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

constexpr float kBoneSpacing = 2.2f;

// The funnel is one band per bone, each a little taller than the bone
// spacing so that neighbours overlap while the bones lean. The lowest band is
// the narrow-footed funnel shape, the others widen by 1/0.7 per band (the
// band shape's foot is 0.7 of its top), so the bands join into one funnel,
// wide at the top and narrow at the ground.
struct Band {
  float diameter;  // at the band's top
  float height;
  float shellTurn;  // degrees per second
  float coreTurn;
};
constexpr Band kBands[4] = {{1.6f, 2.3f, 300, 520},
                            {2.29f, 2.3f, 260, 460},
                            {3.27f, 2.3f, 220, 400},
                            {4.67f, 2.8f, 190, 340}};
// The darker core inside the shell, as a fraction of the shell's width.
constexpr float kCoreWidth = 0.55f;

Platform::Transform& Point(Platform::World& world, const char* name, Platform::Transform& parent,
                           const Platform::Vector3& position) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  object.transform().SetLocalPosition(position);
  return object.transform();
}

void AddBand(Platform::World& world, const char* name, Platform::Transform& bone, int k,
             float width, float turn, const std::shared_ptr<Platform::Material>& look) {
  Platform::GameObject& band = world.CreateGameObject(name, &bone);
  band.transform().SetLocalScale({width, kBands[k].height, width});
  band.AddComponent<Platform::MeshView>(
      k == 0 ? Platform::MeshShape::Funnel : Platform::MeshShape::FunnelBand, look);
  band.AddComponent<FunnelSwirl>(turn);
}

// The funnel: bone k sits kBoneSpacing above bone k-1 and is its child, so a
// lean of the lower bones carries the upper ones further into the wind. The
// cores are made before the shells: blended surfaces are drawn in the order
// they were made, and the inner one must be drawn first to show through.
void BuildFunnel(Platform::World& world, Platform::Transform& visual, const CityMaterials& looks,
                 Game::Actors::CharacterMovement& movement) {
  Platform::Ref<Platform::Transform>* bones[4] = {&movement.bone1, &movement.bone2, &movement.bone3,
                                                  &movement.bone4};
  Platform::Transform* parent = &visual;
  for (int k = 0; k < 4; ++k) {
    Platform::Transform& bone = Point(world, "Bone", *parent, {0, k == 0 ? 0.0f : kBoneSpacing, 0});
    *bones[k] = bone;
    parent = &bone;
  }
  for (int k = 0; k < 4; ++k) {
    AddBand(world, "Core", **bones[k], k, kBands[k].diameter * kCoreWidth, kBands[k].coreTurn,
            looks.funnelCore);
  }
  for (int k = 0; k < 4; ++k) {
    AddBand(world, "Shell", **bones[k], k, kBands[k].diameter, kBands[k].shellTurn, looks.funnel);
  }
}

Platform::ParticleSystem& Dust(Platform::World& world, Platform::Transform& parent) {
  Platform::GameObject& object = world.CreateGameObject("Dust", &parent);
  object.transform().SetLocalEulerAngles({-90, 0, 0});  // the cone opens upwards
  auto& dust = object.AddComponent<Platform::ParticleSystem>();
  // Low and wide: grit thrown out around the foot and whirled about it.
  dust.main().startLifetime = {0.8f, 1.4f};
  dust.main().startSpeed = {0.8f, 2.2f};
  dust.main().startSize = {0.35f, 0.8f};
  dust.main().startColor = {Platform::Color(0.52f, 0.47f, 0.40f, 0.75f),
                            Platform::Color(0.70f, 0.66f, 0.60f, 0.55f)};
  dust.main().maxParticles = 200;
  dust.emission().rateOverTime = 70.0f;
  dust.shape().shapeType = Platform::ParticleSystem::ShapeType::Cone;
  dust.shape().radius = 0.9f;
  dust.shape().angle = 65;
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
  root.AddComponent<BuildingShading>().Watch(looks);
  root.AddComponent<BuildingFade>().Watch(looks);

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

  // The reach on the ground: drawn at the foot, a hair over the lots.
  Platform::Transform& reach = Point(world, "Reach", root.transform(), {0, 0.06f, 0});
  reach.gameObject().AddComponent<Platform::MeshView>(Platform::MeshShape::Cylinder, looks.reach);
  reach.gameObject().AddComponent<ReachRing>().Follow(width, kContactRadius);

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
