// The building template cuts a building into its piece grid: the cells of the
// pieces, together, are exactly the building's box (the trigger the tornado
// touches and the intact model), with no cell shifted, missing or doubled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "content/templates/BuildingTemplate.hpp"
#include "content/templates/CityMaterials.hpp"
#include "game/city/Building.hpp"
#include "game/city/BuildingPiece.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace {

// Builds four sample buildings, each in a world of its own, and checks their geometry with
// axis-aligned boxes. The trigger is compared with the layout entry first, then becomes the
// measure for the pieces. Three checks work together on the pieces: their joint bounds, their
// summed volume and the distance between every pair.
struct Box {
  Platform::Vector3 min, max;
};

// Size is the full extent, so half goes to each side: centre (0, 3, 0) with size (4, 6, 4) gives
// (-2, 0, -2) to (2, 6, 2).
Box Around(const Platform::Vector3& centre, const Platform::Vector3& size) {
  return {centre - size * 0.5f, centre + size * 0.5f};
}

void ExpectSameBox(const Box& a, const Box& b, const std::string& what) {
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(a.min[axis], b.min[axis], 1e-4f) << what << ", axis " << axis << " min";
    EXPECT_NEAR(a.max[axis], b.max[axis], 1e-4f) << what << ", axis " << axis << " max";
  }
}

}  // namespace

TEST(BuildingTemplateTest, ThePiecesTogetherAreTheBuildingsBox) {
  struct Case {
    Platform::Vector3 position, size;
    std::array<std::int32_t, 3> grid;
  };
  // The cases cover an even grid at the origin, a single piece away from it, an uneven grid of 12
  // x 1 x 5 = 60 pieces, and a tall column.
  const Case cases[] = {
      {{0, 0, 0}, {4, 6, 4}, {2, 3, 2}},
      {{-12, 0, 30}, {5, 9, 3}, {1, 1, 1}},
      {{7.5f, 0, -4}, {10, 2, 6}, {12, 1, 5}},
      {{0, 0, 0}, {3, 30, 3}, {1, 12, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.grid[0]) + "x" + std::to_string(c.grid[1]) + "x" +
                 std::to_string(c.grid[2]));
    Content::CityLayout::Building entry;
    entry.position = c.position;
    entry.size = c.size;
    entry.pieces = c.grid;
    Platform::World world;
    Game::Actors::Building* building = nullptr;
    // The builder fills in the pointer while the scene loads. Building and pieces belong to this
    // pass's world, so no pointer to them may be kept for the next case.
    world.LoadFirstScene([&](Platform::World& w) {
      Platform::GameObject& city = w.CreateGameObject("City");
      building = &Content::BuildingTemplate::Build(w, city.transform(), 0, entry,
                                                   Content::CityMaterials::Make());
    });
    ASSERT_NE(building, nullptr);
    const auto& trigger = *building->Get<Platform::BoxCollider>();
    // Centre and size are used as they are, which holds only for a building that is neither turned
    // nor scaled.
    const Box whole = Around(building->transform().position() + trigger.center(), trigger.size());
    // The building stands on the ground at its footprint centre.
    ExpectSameBox(whole, Around(c.position + Platform::Vector3(0, c.size.y / 2, 0), c.size),
                  "the trigger");

    ASSERT_EQ(building->pieces.size(), static_cast<std::size_t>(c.grid[0] * c.grid[1] * c.grid[2]));
    // For the first case this is (4/2, 6/3, 4/2), a cell of 2 on every side.
    const Platform::Vector3 cell{c.size.x / static_cast<float>(c.grid[0]),
                                 c.size.y / static_cast<float>(c.grid[1]),
                                 c.size.z / static_cast<float>(c.grid[2])};
    // The box starts inside out, so the pieces' own cells have to pull both corners into place;
    // with no pieces it would stay inverted and fail.
    Box all{whole.max, whole.min};
    float volume = 0;
    for (const auto& piece : building->pieces) {
      const Platform::Vector3 centre = piece->transform().position();
      const auto& box = *piece->Get<Platform::BoxCollider>();
      // Each piece's box sits inside its own cell, centred in it.
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box.size()[axis], cell[axis] * Content::BuildingTemplate::kPieceFill, 1e-4f);
      }
      // The full cell is used here, not the collider's size, which is scaled by kPieceFill and
      // would not reach the building's faces.
      const Box own = Around(centre + box.center(), cell);
      for (int axis = 0; axis < 3; ++axis) {
        all.min[axis] = std::min(all.min[axis], own.min[axis]);
        all.max[axis] = std::max(all.max[axis], own.max[axis]);
      }
      // Every piece adds the same cell volume, so the sum follows the piece count: 12 pieces of 8
      // make 96, which is 4 x 6 x 4.
      volume += cell.x * cell.y * cell.z;
    }
    ExpectSameBox(all, whole, "the pieces' cells together");
    EXPECT_NEAR(volume, c.size.x * c.size.y * c.size.z, 1e-2f) << "no cell missing or doubled";
    // And no two pieces share a cell.
    for (std::size_t a = 0; a < building->pieces.size(); ++a) {
      for (std::size_t b = a + 1; b < building->pieces.size(); ++b) {
        const Platform::Vector3 d = building->pieces[a]->transform().position() -
                                    building->pieces[b]->transform().position();
        // Neighbours stand a whole cell apart on at least one axis, 2 against a limit of 1 in the
        // first case; only pieces in the same cell are closer than half a cell on all three.
        EXPECT_FALSE(std::abs(d.x) < cell.x / 2 && std::abs(d.y) < cell.y / 2 &&
                     std::abs(d.z) < cell.z / 2)
            << "pieces " << a << " and " << b;
      }
    }
  }
}
