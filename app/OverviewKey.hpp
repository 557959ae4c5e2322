#pragma once
// OverviewKey: the key O switches the window between the play camera and the
// view from above the whole city (game/camera/CityOverview), at any moment of
// the game; each switch is printed.
#include <ostream>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

class CityOverview;

namespace App {

class OverviewKey : public Platform::Component {
 public:
  Platform::Ref<CityOverview> overview;
  std::ostream* out = nullptr;

  void Update() override;
};

}  // namespace App
