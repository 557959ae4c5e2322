#pragma once
// The city of a level as its file describes it: the ground, the boundary
// walls, the buildings, where the tornado starts, the sell area and the
// converter. World units are metres; y is up, the ground's top is y = 0 and
// it is centred on the origin. The level template builds the city from this.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.hpp"

namespace Content {

struct CityLayout {
  // An area on the ground: centre position and size along x and z.
  struct Area {
    Platform::Vector3 position{0, 0, 0};
    Platform::Vector2 size{6, 6};
  };

  struct Building {
    // Centre of the building's footprint on the ground.
    Platform::Vector3 position{0, 0, 0};
    // Width (x), height (y), depth (z).
    Platform::Vector3 size{4, 6, 4};
    // The tornado power needed to break it open.
    std::int32_t power = 0;
    // Pieces along x, y and z; the building is cut into their product.
    std::array<std::int32_t, 3> pieces{2, 3, 2};
    // Classification only ("XSmall" ... "XXLarge"); no behaviour uses it.
    std::string type;

    std::int32_t PieceCount() const { return pieces[0] * pieces[1] * pieces[2]; }
  };

  // Size of the ground along x and z.
  Platform::Vector2 groundSize{40, 80};
  // The four walls on the ground's edges (layer "MapBoundary") keep the
  // tornado in the city.
  float wallHeight = 3;
  float wallThickness = 1;
  Platform::Vector3 tornadoStart{0, 0, 0};
  Area sellArea;
  // The converter machine that turns sold bricks into money bills.
  Platform::Vector3 converterPosition{0, 0, 0};
  float converterRotationY = 0;  // degrees about world up
  // Optional: where the upgrade panel opens.
  std::optional<Area> upgradeArea;
  std::vector<Building> buildings;
};

}  // namespace Content
