// The level generator: a seed gives one city and always the same bytes,
// every city it makes is playable and reads back cleanly, and a request it
// cannot meet is refused with a reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "content/levels/CityCheck.hpp"
#include "content/levels/LevelFileWriter.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "platform/core/Log.hpp"
#include "tools/levelgen/CityGenerator.hpp"
#include "tools/levelgen/LevelFacts.hpp"

using LevelGen::CityGenerator;
using LevelGen::CityRecipe;
using LevelGen::LevelFacts;

namespace {

// Every city below is made and checked with these fallback settings, not the shipped tuning. The
// refusal texts expected in the last test quote power figures, a start of 10 and a top of 110, so
// a change to these settings can break them.
const GameSettings kSettings = Content::GameSettingsFile::Fallback();

// Sets just the name, the seed and the piece count. The rest stays at CityRecipe's own defaults,
// which the tests then override field by field.
CityRecipe Recipe(std::uint64_t seed, std::int32_t pieces) {
  CityRecipe recipe;
  recipe.name = "Test";
  recipe.seed = seed;
  recipe.pieces = pieces;
  return recipe;
}

// A refused recipe is recorded as a failure and gives an empty text, so the calling test runs on
// instead of reading a level that is not there.
std::string Text(const CityRecipe& recipe) {
  const auto result = CityGenerator::Generate(recipe, kSettings);
  EXPECT_TRUE(result.level) << result.error;
  return result.level ? Content::LevelFileWriter::Write(*result.level) : "";
}

// The reverse of Text: here a level that does get made is the failure.
std::string Error(const CityRecipe& recipe) {
  const auto result = CityGenerator::Generate(recipe, kSettings);
  EXPECT_FALSE(result.level);
  return result.error;
}

// The slack in the piece count checks, since a city grows by whole buildings. A level without
// buildings gives 0.
std::int32_t LargestBuilding(const Content::LevelFile& level) {
  std::int32_t n = 0;
  for (const auto& b : level.city.buildings) n = std::max(n, b.PieceCount());
  return n;
}

}  // namespace

TEST(CityGeneratorTest, TheSameSeedGivesTheSameBytesAndOtherSeedsOtherCities) {
  std::set<std::string> texts;
  // Three neighbouring seeds, a distant one and the largest value 64 bits hold.
  for (std::uint64_t seed : {1ull, 2ull, 3ull, 1000ull, 0xFFFFFFFFFFFFFFFFull}) {
    const std::string first = Text(Recipe(seed, 1500));
    // The second city comes from a newly built recipe, so any state the generator carried over
    // from one call to the next would show up as different bytes.
    EXPECT_EQ(Text(Recipe(seed, 1500)), first) << seed;
    EXPECT_TRUE(texts.insert(first).second) << "seed " << seed << " repeats another city";
  }
  // Not only the numbers differ: the buildings stand in other places.
  const auto a = CityGenerator::Generate(Recipe(1, 1500), kSettings).level;
  const auto b = CityGenerator::Generate(Recipe(2, 1500), kSettings).level;
  // Centres are compared exactly, so a spot is shared only when both x and z are equal. The limit
  // is a whole-number division: with 50 buildings in the second city, 50 / 4 is 12 and at most 11
  // may be shared.
  std::set<std::pair<float, float>> spots;
  for (const auto& x : a->city.buildings) spots.insert({x.position.x, x.position.z});
  size_t shared = 0;
  for (const auto& x : b->city.buildings) shared += spots.count({x.position.x, x.position.z});
  EXPECT_LT(shared, b->city.buildings.size() / 4);
}

TEST(CityGeneratorTest, EveryCityIsPlayableAndReadsBackCleanly) {
  Platform::CapturingLogSink log;
  struct Case {
    const char* what;
    CityRecipe recipe;
  };
  std::vector<Case> cases;
  cases.push_back({"a single house", Recipe(7, 1)});
  cases.push_back({"a tutorial", Recipe(8, 100)});
  cases.push_back({"a town", Recipe(9, 1000)});
  cases.push_back({"a city", Recipe(10, 5000)});
  cases.push_back({"a benchmark city", Recipe(11, 20000)});
  // One more tower could carry this city past the 20000 piece limit, so the generator may have to
  // stop below the 19990 asked for. The lower bound further down allows for that.
  CityRecipe biggest = Recipe(15, 19990);
  biggest.mix = {0, 0, 0, 0, 0, 1};  // towers of up to 360 pieces
  biggest.powers = {10, 10, 50, 70, 90, 110};
  cases.push_back({"towers just below the most pieces", biggest});
  CityRecipe towers = Recipe(12, 3000);
  // Weights and powers are both listed from the smallest size class to the largest. A weight of 0
  // leaves the class out, but its power must still fit the rising order.
  towers.mix = {0, 0, 0, 0, 1, 1};
  towers.powers = {10, 10, 50, 70, 90, 110};
  // Covers the city without an upgrade area, which the check for the square below must find
  // absent.
  towers.upgradeArea = false;
  cases.push_back({"towers only", towers});
  CityRecipe fixed = Recipe(13, 2000);
  // The half metre has to survive: the finished city must have exactly this ground, not one
  // rounded or shrunk to fit its blocks.
  fixed.ground = Platform::Vector2(300, 250.5f);
  cases.push_back({"a given ground larger than needed", fixed});
  CityRecipe strongHouses = Recipe(14, 800);
  strongHouses.powers = {10, 20, 30, 40, 50, 60};  // only XSmall breaks at the start
  cases.push_back({"only the smallest houses break at the start", strongHouses});

  for (const Case& c : cases) {
    const auto result = CityGenerator::Generate(c.recipe, kSettings);
    // Stops the whole test, not only this case, because everything after it reads the level.
    ASSERT_TRUE(result.level) << c.what << ": " << result.error;
    const Content::LevelFile& level = *result.level;
    const auto& city = level.city;
    for (const auto& p : Content::CityCheck::Problems(city, kSettings)) {
      ADD_FAILURE() << c.what << ": " << p.Text();
    }
    std::string problem;
    EXPECT_NE(Content::LevelFileWriter::WriteChecked(level, problem), "") << c.what << problem;

    // At least the pieces asked for, less than one more building's worth;
    // never above the most a city may have.
    const LevelFacts facts = LevelFacts::Of(level, kSettings);
    const std::int32_t most = CityGenerator::MaxPieces;
    // Asked for 1000 pieces with a largest building of 60, a city may have 1000 to 1059. Asked for
    // 19990 with a largest of 360, the lower bound drops to 20000 - 360 = 19640.
    EXPECT_GE(facts.pieces, std::min(c.recipe.pieces, most - LargestBuilding(level))) << c.what;
    EXPECT_LT(facts.pieces, c.recipe.pieces + LargestBuilding(level)) << c.what;
    EXPECT_LE(facts.pieces, most) << c.what;
    EXPECT_EQ(level.BuildingCount, facts.buildings) << c.what;
    if (c.recipe.ground) {
      EXPECT_EQ(city.groundSize, *c.recipe.ground) << c.what;
    }

    // The start is on the street along the south wall: south of every
    // building and of the square, with the street's width to the wall.
    float south = city.sellArea.position.z - city.sellArea.size.y / 2;
    // Positions are centres, so half the depth is taken off to reach the southern edge. The result
    // is the southernmost edge of the sell area and all buildings.
    for (const auto& b : city.buildings) south = std::min(south, b.position.z - b.size.z / 2);
    EXPECT_LT(city.tornadoStart.z, south - Content::CityCheck::StartClearance) << c.what;
    // The ground is centred on the origin and its y is the depth along z. For a depth of 250.5 m
    // the south wall is at -125.25, so the start must lie north of -122.25.
    EXPECT_GT(city.tornadoStart.z, -city.groundSize.y / 2 + 3) << c.what;

    // The square: sell area, converter (and upgrade area) within a short
    // drive of the start.
    auto near = [&](const Platform::Vector3& p) {
      // Distance over the ground in metres; height is left out.
      return std::hypot(p.x - city.tornadoStart.x, p.z - city.tornadoStart.z) < 25;
    };
    EXPECT_TRUE(near(city.sellArea.position)) << c.what;
    EXPECT_TRUE(near(city.converterPosition)) << c.what;
    EXPECT_EQ(city.upgradeArea.has_value(), c.recipe.upgradeArea) << c.what;
    if (city.upgradeArea) {
      EXPECT_TRUE(near(city.upgradeArea->position)) << c.what;
    }

    // Power rises with size: by class, and within the city by volume.
    std::vector<std::pair<float, std::int32_t>> byVolume;
    for (const auto& b : city.buildings) {
      // The place of the type's name in the class list is also its index into the recipe's powers.
      // An unknown name has to stop the test here, or the lookup would read past the end of the
      // powers.
      const auto cls =
          std::find(LevelGen::kSizeClassNames.begin(), LevelGen::kSizeClassNames.end(), b.type);
      ASSERT_NE(cls, LevelGen::kSizeClassNames.end()) << b.type;
      EXPECT_EQ(b.power,
                c.recipe.powers[static_cast<size_t>(cls - LevelGen::kSizeClassNames.begin())]);
      byVolume.push_back({b.size.x * b.size.y * b.size.z, b.power});
    }
    // Pairs sort by volume and then by power, so buildings of equal volume but different power end
    // up in rising order and do not count as a fault. After sorting, comparing neighbours is
    // enough to prove the order for the whole city.
    std::sort(byVolume.begin(), byVolume.end());
    for (size_t i = 1; i < byVolume.size(); ++i) {
      EXPECT_LE(byVolume[i - 1].second, byVolume[i].second)
          << c.what << ": a building of " << byVolume[i].first << " m3 is weaker than one of "
          << byVolume[i - 1].first << " m3";
    }
  }
}

TEST(CityGeneratorTest, TheCityHasEverySizeClassItsMixAsksFor) {
  // The city must be large enough for each of the equally weighted classes to turn up at least
  // once.
  CityRecipe recipe = Recipe(21, 6000);
  recipe.mix = {1, 1, 1, 1, 1, 1};
  const auto level = CityGenerator::Generate(recipe, kSettings).level;
  ASSERT_TRUE(level);
  std::set<std::string> types;
  for (const auto& b : level->city.buildings) types.insert(b.type);
  EXPECT_EQ(types.size(), LevelGen::kSizeClassCount);

  // A single weight has nothing to share with, so its size does not matter: every building must be
  // Small.
  recipe.mix = {0, 3, 0, 0, 0, 0};
  types.clear();
  const auto houses = CityGenerator::Generate(recipe, kSettings).level;
  ASSERT_TRUE(houses);
  for (const auto& b : houses->city.buildings) types.insert(b.type);
  EXPECT_EQ(types, (std::set<std::string>{"Small"}));
}

TEST(CityGeneratorTest, TooManyPiecesForTheGroundIsAClearError) {
  Platform::CapturingLogSink log;
  CityRecipe recipe = Recipe(5, 20000);
  // The smallest city, 40 x 72 m, is one block wide and two deep, so each further block takes 32
  // m. This ground is 40 + 2 x 32 by 40 + 3 x 32, which gives 3 x 4 = 12 blocks, and the square
  // uses one of them: 11 are left for buildings.
  recipe.ground = Platform::Vector2(104, 136);
  const std::string error = Error(recipe);
  EXPECT_NE(error.find("cannot fit 20000 pieces on a 104 x 136 m ground"), std::string::npos)
      << error;
  EXPECT_NE(error.find("the ground has room for 11 (3 x 4 blocks"), std::string::npos) << error;

  // The ground the message offers does fit them.
  std::smatch m;
  // The match refers into the error string, which therefore has to stay alive while the numbers
  // are read. Without a match the conversions below would throw, hence the assert.
  ASSERT_TRUE(std::regex_search(error, m, std::regex("a ground of (\\d+) x (\\d+) m")));
  recipe.ground = Platform::Vector2(std::stof(m[1]), std::stof(m[2]));
  const auto fits = CityGenerator::Generate(recipe, kSettings);
  EXPECT_TRUE(fits.level) << fits.error;
}

TEST(CityGeneratorTest, RecipesThatCannotBeMadeAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    // Makes one change to an otherwise ordinary recipe. The lambdas capture nothing, which is what
    // lets them convert to this plain function pointer.
    void (*spoil)(CityRecipe&);
    const char* error;
  };
  const Case cases[] = {
      {"no pieces", [](CityRecipe& r) { r.pieces = 0; }, "a city has 1 to 20000 pieces, not 0"},
      {"too many pieces", [](CityRecipe& r) { r.pieces = 20001; }, "not 20001"},
      {"a ground too small for any block",
       [](CityRecipe& r) { r.ground = Platform::Vector2(39, 500); },
       "a 39 x 500 m ground has no room for the square at the start and one block: the smallest "
       "city is 40 x 72 m"},
      {"a ground of one block", [](CityRecipe& r) { r.ground = Platform::Vector2(40, 40); },
       "no room for the square"},
      {"a ground without size", [](CityRecipe& r) { r.ground = Platform::Vector2(0, 100); },
       "the ground's sides are above 0 and at most 2000 m"},
      {"a huge ground", [](CityRecipe& r) { r.ground = Platform::Vector2(5000, 100); },
       "at most 2000 m"},
      {"a ground of infinity",
       [](CityRecipe& r) {
         // The other side, 9 m, is too short for any city as well, so the expected text also shows
         // that the limits on the sides are tested before the room for blocks.
         r.ground = Platform::Vector2(std::numeric_limits<float>::infinity(), 9);
       },
       "at most 2000 m"},
      {"a power above the highest", [](CityRecipe& r) { r.powers[5] = 120; },
       "XXLarge buildings need power 120, but the tornado's power runs from 0 to 110"},
      {"a negative power", [](CityRecipe& r) { r.powers = {-10, 0, 0, 0, 0, 0}; },
       "XSmall buildings need power -10"},
      {"power falling with size", [](CityRecipe& r) { r.powers = {10, 10, 40, 30, 50, 60}; },
       "Large buildings need power 30, less than the smaller Medium ones (40): power must rise "
       "with size"},
      {"nothing breakable at the start", [](CityRecipe& r) { r.powers = {20, 20, 20, 20, 20, 20}; },
       "the smallest houses need power 20: the tornado starts with 10"},
      {"an empty mix", [](CityRecipe& r) { r.mix = {0, 0, 0, 0, 0, 0}; },
       "the building mix needs weights"},
      {"a negative mix", [](CityRecipe& r) { r.mix = {1, -1, 0, 0, 0, 0}; }, "negative weight"},
      {"no name", [](CityRecipe& r) { r.name.clear(); }, "the level needs a name"},
      {"no buildings", [](CityRecipe& r) { r.buildings = 0; },
       "a city has 1 to 1000 buildings, not 0"},
      {"more buildings than a city may have", [](CityRecipe& r) { r.buildings = 1001; },
       "not 1001"},
      {"a block too small for the square", [](CityRecipe& r) { r.blockSize = 15; },
       "the block size is 16 to 120 m in whole half metres, not 15"},
      {"a street off the half metres", [](CityRecipe& r) { r.streetWidth = 8.25f; },
       "the street width is 4 to 60 m in whole half metres, not 8.25"},
      {"a street along the walls too narrow for the start",
       [](CityRecipe& r) { r.wallMargin = 6.5f; },
       "the street along the walls is 7 to 60 m in whole half metres, not 6.5"},
      {"walls of no height", [](CityRecipe& r) { r.wallHeight = 0; },
       "the walls are 1 to 100 m high, not 0"},
      {"walls of nan height",
       [](CityRecipe& r) { r.wallHeight = std::numeric_limits<float>::quiet_NaN(); },
       "the walls are 1 to 100 m high"},
      {"towers in blocks too small for them",
       [](CityRecipe& r) {
         // A block of 21.5 m is within the general range of 16 to 120 m and on a half metre, so
         // only the towers rule it out: 20 m plus 1 m on each side makes 22 m.
         r.blockSize = 21.5f;
         r.mix = {1, 1, 0, 0, 0, 1};
       },
       "XXLarge buildings (up to 20 m wide, with 1 m free on each side) need blocks of 22 m or "
       "more, not 21.5 m"},
  };
  for (const Case& c : cases) {
    // A new recipe for each case keeps one case's change from causing the next one's refusal.
    CityRecipe recipe = Recipe(3, 500);
    c.spoil(recipe);
    const std::string error = Error(recipe);
    // The expected text may be any part of the message, so wording around it can change without
    // breaking the case.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}
