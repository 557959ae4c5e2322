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

// World units: the brick's own scale, half a unit before the flight
// shrinks it to 0.3. Its block is drawn larger than that scale (0.8 m in
// flight), so a sale is seen on its way from under the funnel to the
// converter, 25 m and more from the camera.
constexpr float kSize = 0.5f;
constexpr float kBlockScale = 2.6f;
// The trail: a bright streak that tapers to nothing behind the brick.
constexpr float kTrailSeconds = 0.35f;
constexpr float kTrailWidth = 0.7f;
// A warm orange that stands out from asphalt, grass and every building
// colour; the trail glows yellow.
const Platform::Color kBrickOrange{1.0f, 0.45f, 0.12f, 1.0f};
const Platform::Color kTrailYellow{1.0f, 0.85f, 0.30f, 1.0f};

}  // namespace

Platform::Template BrickTemplate::Make() {
  auto material = Platform::Material::Create("Brick", kBrickOrange);
  return Platform::Template(kName, [material](Platform::World& world) -> Platform::GameObject& {
    Platform::GameObject& brick = world.CreateGameObject(kName);
    brick.transform().SetLocalScale({kSize, kSize, kSize});
    Platform::GameObject& block = world.CreateGameObject("Block", &brick.transform());
    block.transform().SetLocalScale({kBlockScale, kBlockScale, kBlockScale});
    auto& view = block.AddComponent<Platform::MeshView>(Platform::MeshShape::Cube, material);
    auto& trail = brick.AddComponent<Platform::TrailRenderer>();
    trail.SetEmitting(false);
    trail.SetTime(kTrailSeconds);
    trail.SetWidth(kTrailWidth, 0.0f);
    trail.SetColors(kTrailYellow,
                    Platform::Color(kTrailYellow.r, kTrailYellow.g, kTrailYellow.b, 0.0f));
    auto& seller = brick.AddComponent<Brick>();
    seller.renderer = view;
    seller.trailRenderer = trail;
    seller.value = kValue;
    brick.AddComponent<PooledObjects>();
    return brick;
  });
}

}  // namespace Content
