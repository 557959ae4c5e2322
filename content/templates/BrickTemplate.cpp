#include "content/templates/BrickTemplate.hpp"

#include <memory>

#include "game/economy/Brick.hpp"
#include "game/economy/PooledObjects.hpp"
#include "platform/camera/Color.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/TrailRenderer.hpp"

namespace Content {

namespace {

// World units: half a metre across before the flight shrinks it to 0.3.
constexpr float kSize = 0.5f;
// The trail: a short streak that tapers to nothing behind the brick.
constexpr float kTrailSeconds = 0.25f;
constexpr float kTrailWidth = 0.3f;
const Platform::Color kBrickRed{0.70f, 0.30f, 0.20f, 1.0f};

}  // namespace

Platform::Template BrickTemplate::Make() {
  auto material = Platform::Material::Create("Brick", kBrickRed);
  return Platform::Template(kName, [material](Platform::World& world) -> Platform::GameObject& {
    Platform::GameObject& brick = world.CreateGameObject(kName);
    brick.transform().SetLocalScale({kSize, kSize, kSize});
    auto& view = brick.AddComponent<Platform::MeshView>(Platform::MeshShape::Cube, material);
    auto& trail = brick.AddComponent<Platform::TrailRenderer>();
    trail.SetEmitting(false);
    trail.SetTime(kTrailSeconds);
    trail.SetWidth(kTrailWidth, 0.0f);
    trail.SetColors(kBrickRed, Platform::Color(kBrickRed.r, kBrickRed.g, kBrickRed.b, 0.0f));
    auto& seller = brick.AddComponent<Brick>();
    seller.renderer = view;
    seller.trailRenderer = trail;
    seller.value = kValue;
    brick.AddComponent<PooledObjects>();
    return brick;
  });
}

}  // namespace Content
