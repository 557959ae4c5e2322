#include "tools/levelgen/CampaignPlan.hpp"

#include "tools/levelgen/CityLooks.hpp"

namespace LevelGen {

namespace {

CityLook Look(const char* name) {
  return *CityLooks::Named(name);
}

using Mix = std::array<std::int32_t, kSizeClassCount>;
using Powers = std::array<std::int32_t, kSizeClassCount>;

CampaignPlan::Entry Level(CampaignPlan::List list, const char* name, std::uint64_t seed,
                          std::int32_t pieces, Mix mix, Powers powers, CityLook look) {
  CityRecipe recipe;
  recipe.name = name;
  recipe.seed = seed;
  recipe.pieces = pieces;
  recipe.mix = mix;
  recipe.powers = powers;
  recipe.look = look;
  recipe.tutorial = list == CampaignPlan::List::Tutorial;
  return {list, recipe};
}

std::vector<CampaignPlan::Entry> MakeLevels() {
  using L = CampaignPlan::List;
  // Mix and powers are per size class: XSmall, Small, Medium, Large,
  // XLarge, XXLarge. Houses always break at the start; the bigger classes
  // climb one Power tier after another through the ordered levels.
  std::vector<CampaignPlan::Entry> levels = {
      // The lesson: ten houses that break at once and, in the block beside
      // them, three Small ones that need the first Power level. Ten of
      // thirteen is short of the finishing share, and a new player's gold
      // short of that Power level's price, so the lesson is only won by
      // selling what the houses gave and buying Power.
      Level(L::Tutorial, "Tutorial", 14010, 120, {1, 2, 0, 0, 0, 0}, {10, 20, 20, 20, 20, 20},
            Look("day")),
      Level(L::Ordered, "Downtown", 14002, 300, {2, 2, 3, 1, 0, 0}, {10, 10, 10, 20, 30, 30},
            Look("haze")),
      Level(L::Ordered, "Harbor", 14003, 600, {2, 2, 2, 2, 1, 0}, {10, 10, 10, 30, 40, 40},
            Look("mist")),
      Level(L::Ordered, "MarketSquare", 14004, 1000, {1, 1, 2, 1, 1, 0}, {10, 10, 20, 40, 60, 60},
            Look("day")),
      Level(L::Ordered, "NeonHeights", 14005, 1700, {1, 1, 2, 1, 1, 1}, {10, 10, 30, 60, 70, 80},
            Look("dusk")),
      Level(L::Ordered, "IronDocks", 14006, 2600, {1, 1, 2, 1, 1, 1}, {10, 10, 50, 70, 80, 90},
            Look("mist")),
      Level(L::Ordered, "SkylineSummit", 14007, 4000, {1, 1, 2, 1, 1, 2},
            {10, 10, 70, 80, 100, 110}, Look("night")),
      Level(L::Random, "BreezyBay", 14101, 900, {1, 1, 2, 1, 1, 0}, {10, 10, 30, 40, 50, 60},
            Look("haze")),
      Level(L::Random, "WindmillVillage", 14102, 1300, {1, 1, 1, 1, 0, 0}, {10, 10, 40, 50, 60, 60},
            Look("day")),
      Level(L::Random, "TwisterTown", 14103, 2200, {1, 1, 2, 1, 1, 1}, {10, 10, 50, 60, 70, 80},
            Look("dusk")),
      Level(L::Random, "GaleGardens", 14104, 3200, {1, 1, 2, 1, 1, 1}, {10, 10, 60, 70, 80, 90},
            Look("haze")),
      Level(L::Random, "Megalopolis", 14105, 6000, {1, 1, 2, 1, 1, 1}, {10, 10, 70, 80, 100, 110},
            Look("night")),
  };

  // No shipped city has an upgrade area: upgrades are bought on the panel,
  // and a pad that does nothing when driven onto reads as a broken promise.
  int number = 1;
  for (auto& entry : levels) {
    entry.recipe.templateName = "_Level " + std::to_string(number++);
    entry.recipe.upgradeArea = false;
  }
  return levels;
}

std::string NameList(CampaignPlan::List list) {
  std::string out = "[";
  for (const auto& entry : CampaignPlan::Levels()) {
    if (entry.list != list) continue;
    if (out.size() > 1) out += ", ";
    out += "\"" + entry.recipe.name + "\"";
  }
  return out + "]";
}

}  // namespace

const std::vector<CampaignPlan::Entry>& CampaignPlan::Levels() {
  static const std::vector<Entry> levels = MakeLevels();
  return levels;
}

std::string CampaignPlan::ListsText() {
  return "{\n  \"tutorialLevels\": " + NameList(List::Tutorial) +
         ",\n  \"orderedLevels\": " + NameList(List::Ordered) +
         ",\n  \"randomLevels\": " + NameList(List::Random) + "\n}\n";
}

}  // namespace LevelGen
