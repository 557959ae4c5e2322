// What the renderer will draw: mesh renderers with shared colour materials,
// listed exactly while enabled on active objects, cheap to add and remove in
// bulk as levels are built and torn down.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/RenderRegistry.hpp"

using namespace Platform;

namespace {

bool Listed(World& world, const MeshView& r) {
  const auto& list = RenderRegistry::Of(world).meshRenderers();
  return std::find(list.begin(), list.end(), &r) != list.end();
}

TEST(RenderRegistryTest, ListsMeshViewsWhileEnabledOnActiveObjects) {
  World world;
  auto brick = Material::Create("Brick", Color(0.8f, 0.3f, 0.2f));
  GameObject& building = world.CreateGameObject("building");
  std::vector<MeshView*> pieces;
  for (int i = 0; i < 100; ++i) {
    GameObject& piece = world.CreateGameObject("piece", &building.transform());
    pieces.push_back(&piece.AddComponent<MeshView>(MeshShape::Cube, brick));
  }
  auto& registry = RenderRegistry::Of(world);
  EXPECT_EQ(registry.meshRenderers().size(), 100u);
  EXPECT_EQ(brick.use_count(), 101);  // shared, not copied

  pieces[10]->SetEnabled(false);
  pieces[50]->gameObject().SetActive(false);
  EXPECT_FALSE(Listed(world, *pieces[10]));
  EXPECT_FALSE(Listed(world, *pieces[50]));
  EXPECT_EQ(registry.meshRenderers().size(), 98u);
  pieces[10]->SetEnabled(true);
  EXPECT_TRUE(Listed(world, *pieces[10]));
  // Every remaining entry is still a live, listed renderer after the swaps.
  for (MeshView* r : registry.meshRenderers()) EXPECT_TRUE(r->isActiveAndEnabled());

  // A building hidden as a whole, then the level torn down.
  building.SetActive(false);
  EXPECT_TRUE(registry.meshRenderers().empty());
  building.SetActive(true);
  EXPECT_EQ(registry.meshRenderers().size(), 99u);
  world.Destroy(building);
  world.Step();
  EXPECT_TRUE(registry.meshRenderers().empty());
  EXPECT_EQ(brick.use_count(), 1);
}

TEST(RenderRegistryTest, MeshKindsAndNames) {
  World world;
  MeshView& r = world.CreateGameObject("thing").AddComponent<MeshView>();
  EXPECT_EQ(r.meshKind(), MeshShape::Cube);
  EXPECT_EQ(r.meshName(), "Cube");
  r.SetMesh(MeshShape::Cylinder);
  EXPECT_EQ(r.meshName(), "Cylinder");
  r.SetMesh("Models/Tornado");
  EXPECT_EQ(r.meshKind(), MeshShape::Named);
  EXPECT_EQ(r.meshName(), "Models/Tornado");
  EXPECT_EQ(r.material(), nullptr);
}

}  // namespace
