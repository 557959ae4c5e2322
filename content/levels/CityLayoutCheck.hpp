#pragma once
// The layout rules a city must follow to be playable, beyond what the level
// reader can see in one member at a time, as a list of sentences (no
// report, no game needed): buildings that stand in each other or in
// the walls, a tornado that starts inside (or against) a building, sell and
// upgrade areas or a converter buried in the city, and a city in which the
// tornado cannot break anything before its first upgrade, or cannot break
// some building even at its highest Power level.
//
// The level generator refuses to write a city that breaks one of them; the
// campaign tests run them on every shipped level.
#include <string>
#include <vector>

#include "content/levels/CityLayout.hpp"
#include "game/economy/GameSettings.hpp"

namespace Content {

class CityLayoutCheck {
 public:
  // Free ground the tornado needs around its start point, in metres.
  static constexpr float StartClearance = 2.0f;
  // Free ground around the converter's position, in metres.
  static constexpr float ConverterClearance = 1.0f;

  // Every problem found, as one sentence each; empty when the city is fine.
  static std::vector<std::string> Problems(const CityLayout& city, const GameSettings& settings);
};

}  // namespace Content
