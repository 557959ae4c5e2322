#pragma once
// The shipped campaign as recipes: the first lesson, the ordered levels that
// grow in size and building power, and the random levels played after them.
// content/data/levels holds exactly what these recipes make today (a test
// regenerates every file and compares the bytes); to change a shipped level,
// change its recipe here and run `cyclone-levelgen --campaign
// content/data/levels`.
#include <string>
#include <vector>

#include "tools/levelgen/CityRecipe.hpp"

namespace LevelGen {

class CampaignPlan {
 public:
  enum class List { Tutorial, Ordered, Random };

  struct Entry {
    List list;
    CityRecipe recipe;
  };

  // In the order a player meets them: tutorial, ordered, then random levels.
  // Template names are "_Level 1", "_Level 2", ... in this order.
  static const std::vector<Entry>& Levels();
  // The text of levels/levelLists.json for these levels.
  static std::string ListsText();
};

}  // namespace LevelGen
