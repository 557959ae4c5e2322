// The city checks: a sound small city passes; each kind of mistake a level
// designer or a generator can make is found and named.
#include <gtest/gtest.h>

#include <functional>

#include "content/levels/CityLayoutCheck.hpp"
#include "content/settings/GameSettingsFile.hpp"

using Content::CityLayout;
using Content::CityLayoutCheck;

namespace {

// 40 x 60 ground, start on the south street, two houses and a tower.
CityLayout SmallCity() {
  // Every test starts from this layout, so its distances matter. The ground spans x -20 to 20 and
  // z -30 to 30. The houses cover x -8 to -4 and -4 to 0, both at z -2 to 2; the tower covers x 4
  // to 12, z 6 to 14. Moving anything here shifts the results traced in the cases below.
  CityLayout city;
  city.groundSize = {40, 60};
  city.tornadoStart = {0, 0, -25};
  city.sellArea = {{8, 0, -25}, {6, 6}};
  city.converterPosition = {14, 0, -25};
  city.upgradeArea = CityLayout::Area{{-8, 0, -25}, {6, 6}};
  CityLayout::Building house;
  house.size = {4, 6, 4};
  // Equal to the power the tornado starts with, so something breaks at Power level 0.
  house.power = 10;
  house.position = {-6, 0, 0};
  city.buildings.push_back(house);
  house.position = {-2, 0, 0};  // shares a wall line with the first: allowed
  city.buildings.push_back(house);
  CityLayout::Building tower = house;
  tower.position = {8, 0, 10};
  tower.size = {8, 20, 8};
  // Exactly the tornado's highest power under the fallback settings: the limit itself passes, and
  // 120 below does not.
  tower.power = 110;
  city.buildings.push_back(tower);
  return city;
}

// One problem per line and an empty string for none, so a comparison with "" prints every problem
// when it fails.
std::string Joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += p + "\n";
  return out;
}

}  // namespace

TEST(CityLayoutCheckTest, ASoundCityPasses) {
  EXPECT_EQ(Joined(CityLayoutCheck::Problems(SmallCity(), Content::GameSettingsFile::Fallback())),
            "");
}

TEST(CityLayoutCheckTest, EachMistakeIsFoundAndNamed) {
  struct Case {
    const char* what;
    std::function<void(CityLayout&)> spoil;
    const char* problem;
  };
  // The expected texts rest on SmallCity's numbers. Building 1 at x -3 covers -5 to -1 and cuts 1
  // m into building 0, which ends at -4. The tower at x 15.5 ends at 19.5, inside the ground edge
  // at 20 but in the wall.
  const Case cases[] = {
      {"overlap", [](CityLayout& c) { c.buildings[1].position.x = -3; },
       "building 0 at [-6, 0] overlaps building 1 at [-3, 0]"},
      {"overlap far apart in the list",
       [](CityLayout& c) {
         c.buildings[0].position = {9, 0, 12};
       },
       "building 0 at [9, 12] overlaps building 2 at [8, 10]"},
      {"in the wall", [](CityLayout& c) { c.buildings[2].position.x = 15.5f; },
       "building 2 at [15.5, 10] reaches into the walls"},
      {"past the ground", [](CityLayout& c) { c.buildings[0].position.z = 40; },
       "building 0 at [-6, 40] reaches into the walls or past the ground"},
      {"start inside a building",
       [](CityLayout& c) {
         c.tornadoStart = {-6, 0, 1};
       },
       "the tornado's start is within 2 m of building 0"},
      {"start against a building",
       [](CityLayout& c) {
         // The house's south face is at z -2, so this start is outside it but only 1.5 m away,
         // under the 2 m limit.
         c.tornadoStart = {-6, 0, -3.5f};
       },
       "the tornado's start is within 2 m of building 0"},
      {"start outside",
       [](CityLayout& c) {
         c.tornadoStart = {0, 0, -35};
       },
       "the tornado's start is not inside the walls"},
      {"converter in a house",
       [](CityLayout& c) {
         c.converterPosition = {-2, 0, 0};
       },
       "the converter is within 1 m of building 1"},
      {"sell area on a house",
       [](CityLayout& c) {
         c.sellArea.position = {-4, 0, -4};
       },
       "the sell area overlaps building 0"},
      {"upgrade area on the sell area",
       [](CityLayout& c) {
         c.upgradeArea->position = {5, 0, -24};
       },
       "the upgrade area overlaps the sell area"},
      {"nothing breakable at the start",
       [](CityLayout& c) {
         for (auto& b : c.buildings) b.power = 20;
       },
       "nothing breaks at Power level 0: the weakest building needs power 20, the tornado starts "
       "with 10"},
      {"too strong for the highest Power", [](CityLayout& c) { c.buildings[2].power = 120; },
       "building 2 at [8, 10] needs power 120, more than the tornado's highest (110)"},
      {"no buildings", [](CityLayout& c) { c.buildings.clear(); }, "the city has no buildings"},
  };
  for (const Case& c : cases) {
    CityLayout city = SmallCity();
    c.spoil(city);
    const std::string found =
        Joined(CityLayoutCheck::Problems(city, Content::GameSettingsFile::Fallback()));
    // Looks for the text anywhere in the list, because one change may cause more than one problem:
    // the sell area moved to [-4, -4] covers part of both houses.
    EXPECT_NE(found.find(c.problem), std::string::npos) << c.what << ", found:\n" << found;
  }
}

TEST(CityLayoutCheckTest, ManyBuildingsAreComparedWithEveryNeighbour) {
  // A long row of touching houses passes; pushing one into its neighbour is
  // found wherever it stands in the row.
  CityLayout city = SmallCity();
  city.groundSize = {1000, 60};
  city.buildings.clear();
  CityLayout::Building house;
  house.size = {4, 6, 4};
  house.power = 10;
  for (int i = 0; i < 200; ++i) {
    // Centres run from -480 to 316, each house 4 m wide, so neighbours share an edge exactly.
    // These values and the 0.5 shift are exact in a float, so touching never turns into a tiny
    // overlap.
    house.position = {-480.0f + 4.0f * static_cast<float>(i), 0, 10};
    city.buildings.push_back(house);
  }
  const auto settings = Content::GameSettingsFile::Fallback();
  EXPECT_EQ(Joined(CityLayoutCheck::Problems(city, settings)), "");
  // House 150 moves from 120 to 119.5, so its left edge at 117.5 passes the right edge of house
  // 149 at 118. On its other side a gap opens, hence exactly one problem.
  city.buildings[150].position.x -= 0.5f;
  const auto problems = CityLayoutCheck::Problems(city, settings);
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_NE(problems[0].find("building 149 at"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("overlaps building 150"), std::string::npos) << problems[0];

  // A long hall laid over the first 25 houses overlaps each of them, also
  // those far from it in the list.
  city.buildings[150].position.x += 0.5f;
  CityLayout::Building hall = house;
  hall.size = {100, 6, 4};
  // Covers x -482 to -382: house 0 begins at -482 and house 24 ends at -382. House 25 only touches
  // the hall's end, which is allowed, so 25 overlaps remain.
  hall.position = {-432, 0, 10};
  city.buildings.push_back(hall);
  EXPECT_EQ(CityLayoutCheck::Problems(city, settings).size(), 25u);
}
