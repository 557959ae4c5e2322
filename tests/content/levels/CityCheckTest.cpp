// The city check: a sound small city passes; each kind of mistake a level
// designer or a generator can make is found and named with its member's path
// (also among hundreds of buildings). Bad cities are reported at load with
// the file, the path and the building, and the game still builds and plays
// the level. Shipped cities pass the check.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "content/GameContent.hpp"
#include "content/levels/CityCheck.hpp"
#include "content/levels/LevelListFile.hpp"
#include "content/scene/PermanentScene.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "framework/Actor.hpp"
#include "game/city/Building.hpp"
#include "game/city/ProgressActor.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "tests/base/TempContentFolder.hpp"

using Content::CityCheck;
using Content::CityLayout;
using Content::ContentReport;
using Content::LevelFile;

namespace {

// A sound city that BadCities spoils by replacing exact pieces of this text, so spacing and line
// breaks here matter. The ground reaches from -15 to 15 in x and from -30 to 30 in z; both houses
// have power 10, which a new tornado can break.
const char* kCity = R"({
  "template": "_Level 1",
  "levelActor": {"IsTutorialLevel": true, "BuildingCount": 2},
  "city": {
    "ground": {"size": [30, 60]},
    "tornadoStart": [0, 0, -20],
    "sellArea": {"position": [8, 0, -20], "size": [6, 6]},
    "converter": {"position": [12, 0, -20], "rotationY": -90},
    "buildings": [
      {"position": [-5, 0, 0], "size": [4, 6, 4], "power": 10, "pieces": [2, 3, 2]},
      {"position": [5, 0, 10], "size": [4, 6, 4], "power": 10, "pieces": [2, 3, 2]}
    ]
  }
})";

// Replaces the first match only. A text that isn't found fails the test here and comes back
// unchanged. The check is an EXPECT because gtest's ASSERT macros can't be used in a function that
// returns a value.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const auto at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// The second building of kCity, character for character; if the two drift apart, Replace no longer
// finds it.
const std::string kSecond =
    R"({"position": [5, 0, 10], "size": [4, 6, 4], "power": 10, "pieces": [2, 3, 2]})";

struct BadCity {
  const char* what;
  std::string text;
  // Both must be in one reported line, after "levels/Bad.json: ".
  const char* path;
  // Part of the expected message, often the rule that was broken or the value put in place of the
  // bad one.
  const char* message;
};

// Each entry is kCity with one mistake. The two piece grid cases also match the line break and
// closing bracket after the building, since the same pieces text stands in the first building,
// where a comma follows. In the last case the inner Replace turns the first power 10 into 20, so
// the outer one finds the second and makes it 30.
std::vector<BadCity> BadCities() {
  // Buildings count from 0, so /city/buildings/1 is the second. Some of the numbers: moved to x =
  // -3 it spans -5 to -1 and cuts into the first, which spans -7 to -3; at x = 14 it reaches 16,
  // past the edge at 15; a 6 wide sell area at x = 14 reaches 17.
  const std::string city = kCity;
  return {
      {"a piece grid with a zero count",
       Replace(city,
               R"("pieces": [2, 3, 2]})"
               "\n    ]",
               R"("pieces": [2, 0, 2]})"
               "\n    ]"),
       "/city/buildings/1/pieces/1", "expected a whole number from 1 to 12"},
      {"a piece grid with a negative count",
       Replace(city,
               R"("pieces": [2, 3, 2]})"
               "\n    ]",
               R"("pieces": [-2, 3, 2]})"
               "\n    ]"),
       "/city/buildings/1/pieces/0", "using 1"},
      {"a building with no size",
       Replace(city, kSecond, R"({"position": [5, 0, 10], "power": 10, "pieces": [2, 3, 2]})"),
       "/city/buildings/1/size", "building left out"},
      {"a building of zero width",
       Replace(city, kSecond,
               R"({"position": [5, 0, 10], "size": [0, 6, 4], "power": 10, "pieces": [2, 3, 2]})"),
       "/city/buildings/1/size/0", "expected a number above 0, found number 0; using 1"},
      {"a building with a negative power",
       Replace(city, kSecond,
               R"({"position": [5, 0, 10], "size": [4, 6, 4], "power": -5, "pieces": [2, 3, 2]})"),
       "/city/buildings/1/power", "expected a power of at least 0, found number -5; using 0"},
      {"two buildings overlapping",
       Replace(city, kSecond,
               R"({"position": [-3, 0, 1], "size": [4, 6, 4], "power": 10, "pieces": [2, 3, 2]})"),
       "/city/buildings/1", "building 1 at [-3, 0, 1] overlaps building 0 at [-5, 0, 0]"},
      {"a building in the wall",
       Replace(city, kSecond,
               R"({"position": [14, 0, 10], "size": [4, 6, 4], "power": 10, "pieces": [2, 3, 2]})"),
       "/city/buildings/1", "building 1 at [14, 0, 10] reaches past the ground's edge"},
      {"the tornado starting inside a building",
       Replace(city, R"("tornadoStart": [0, 0, -20])", R"("tornadoStart": [-5, 0, 1])"),
       "/city/tornadoStart", "the tornado starts inside building 0 at [-5, 0, 0]"},
      {"the tornado starting off the ground",
       Replace(city, R"("tornadoStart": [0, 0, -20])", R"("tornadoStart": [0, 0, -40])"),
       "/city/tornadoStart", "the tornado starts at [0, 0, -40], off the ground (30 by 60"},
      {"a sell area off the ground",
       Replace(city, R"("position": [8, 0, -20], "size": [6, 6])",
               R"("position": [14, 0, -20], "size": [6, 6])"),
       "/city/sellArea", "the sell area at [14, 0, -20] is not wholly on the ground"},
      {"a converter off the ground",
       Replace(city, R"("position": [12, 0, -20], "rotationY": -90)",
               R"("position": [20, 0, -20], "rotationY": -90)"),
       "/city/converter/position", "the converter at [20, 0, -20] stands off the ground"},
      {"a converter facing the wall", Replace(city, R"("rotationY": -90)", R"("rotationY": 90)"),
       "/city/converter/rotationY", "the converter faces off the ground"},
      {"nothing a new tornado can break",
       Replace(Replace(city, R"("power": 10)", R"("power": 20)"), R"("power": 10)",
               R"("power": 30)"),
       "/city/buildings", "no building can be broken by a new tornado (power 10)"},
  };
}

// 40 x 60 ground, start on the south street, two houses and a tower.
CityLayout SmallCity() {
  // Tests spoil copies of this city by index, so the order counts: 0 and 1 are the houses, 2 is
  // the tower. The ground spans -20 to 20 in x and -30 to 30 in z.
  CityLayout city;
  city.groundSize = {40, 60};
  city.tornadoStart = {0, 0, -25};
  city.sellArea = {{8, 0, -25}, {6, 6}};
  city.converterPosition = {14, 0, -25};
  // Set here because the area is optional and later cases move it through the arrow, which needs a
  // value to be present.
  city.upgradeArea = CityLayout::Area{{-8, 0, -25}, {6, 6}};
  CityLayout::Building house;
  house.size = {4, 6, 4};
  house.power = 10;
  house.position = {-6, 0, 0};
  city.buildings.push_back(house);
  // The first house spans x from -8 to -4 and this one from -4 to 0. push_back stores a copy, so
  // one variable serves for both.
  house.position = {-2, 0, 0};  // shares a wall line with the first: allowed
  city.buildings.push_back(house);
  CityLayout::Building tower = house;
  tower.position = {8, 0, 10};
  tower.size = {8, 20, 8};
  // Exactly the tornado's highest power under the built-in settings, so the tower just passes; a
  // later case raises it to 120 and is reported.
  tower.power = 110;
  city.buildings.push_back(tower);
  return city;
}

// One line per problem, and an empty string when there is none, which is what the tests of sound
// cities compare with.
std::string Joined(const std::vector<CityCheck::Problem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.Text() + "\n";
  return out;
}

// Stands in for the play button and the finger on the joystick.
class Player : public Vantorel::ManagerFramework::Actor<Vantorel::Managers::GameManager> {
 public:
  // The same event that the CityGame buttons push. The test steps two frames afterwards, before
  // the finger goes down.
  void Play() { Push("BtnClick_Play"); }
};

}  // namespace

TEST(CityCheckTest, EachMistakeIsNamedAtLoadAndTheLevelStillPlays) {
  for (const BadCity& bad : BadCities()) {
    SCOPED_TRACE(bad.what);
    // A new folder for each case, filled before GameContent::Load reads it, so no file is carried
    // over from the city before.
    TestSupport::TempContentFolder folder;
    folder.CopyShipped("settings/GameSettings.json");
    folder.CopyShipped("GameBase/gameBaseConfig.json");
    // The bad level is the only one listed, so whichever list the game takes its level from, this
    // is the one it has to build.
    folder.Write("levels/levelLists.json",
                 R"({"tutorialLevels": ["Bad"], "orderedLevels": [], "randomLevels": ["Bad"]})");
    folder.Write("levels/Bad.json", bad.text);
    Platform::CapturingLogSink log;
    const Content::GameContent content = Content::GameContent::Load();
    // Path and message have to stand in the same problem. Looking for them separately would let
    // two unrelated reports pass as one.
    const std::string line = std::string("levels/Bad.json: ") + bad.path + ": ";
    bool found = false;
    for (const auto& p : content.report.problems()) {
      const std::string text = p.Text();
      found = found ||
              (text.find(line) != std::string::npos && text.find(bad.message) != std::string::npos);
    }
    // An EXPECT, so that a missing report doesn't keep the city from being built and driven below.
    EXPECT_TRUE(found) << "no line with \"" << line << "..." << bad.message << "\" among "
                       << content.report.problems().size() << " problems";

    // The city is built and played: a finger steers the tornado straight
    // up the city for five seconds.
    Platform::World world;
    // Each case gets its own world and its own preferences in memory, so nothing stored in one
    // case reaches the next.
    world.AddService(Platform::PreferenceStore::InMemory());
    Player* player = nullptr;
    world.LoadFirstScene([&](Platform::World& w) {
      Content::PermanentScene::Build(w, content);
      player = &w.CreateGameObject("Player").AddComponent<Player>();
    });
    world.StepFrames(2);
    player->Play();
    world.StepFrames(2);
    auto& input = Platform::InputService::Of(world);
    input.Queue(Platform::InputEvent::PointerDown({540, 480}));
    // The finger goes down and then moves 220 up the screen with x unchanged, and is not lifted,
    // so the steering lasts for all 300 frames.
    input.Queue(Platform::InputEvent::PointerMove({540, 700}));
    auto* tornado = world.FindFirst<Game::Actors::PlayerActor>();
    ASSERT_NE(tornado, nullptr);
    // Read before the frames run. The start differs between cases, z = 1 inside a house or -40 off
    // the ground for example, so the drive is measured as a distance from it.
    const float startZ = tornado->transform().position().z;
    world.StepFrames(300);
    EXPECT_GT(tornado->transform().position().z, startZ + 5) << "the tornado did not drive";
    // Exceptions are looked for in the log by the words their error line begins with; the sink was
    // set up before loading, so it covers both loading and play.
    EXPECT_EQ(log.Count(Platform::LogType::Error, "Exception in "), 0)
        << "an exception escaped a callback";
  }
}

TEST(CityCheckTest, ShippedCitiesPassTheCheck) {
  Platform::CapturingLogSink log;
  // One report collects everything: settings, lists, level files and the city check. A problem
  // from any of them fails the test at the end.
  ContentReport report;
  const auto settings = Content::GameSettingsFile::Load(report);
  const auto lists = Content::LevelListFile::Load(report);
  std::size_t checked = 0;
  for (const auto& list : {lists.tutorialLevels, lists.orderedLevels, lists.randomLevels}) {
    for (const auto& entry : list) {
      bool exists = false;
      auto level = LevelFile::Load(entry.name, report, exists);
      // Stops the test, because Check is given the level by dereferencing it just below.
      ASSERT_TRUE(level) << entry.name;
      Content::CityCheck::Check(*level, *settings, report);
      // Counts list entries, not different levels: a level named in two lists is checked and
      // counted twice.
      ++checked;
    }
  }
  EXPECT_GE(checked, 1u) << "empty level lists would pass any check";
  for (const auto& p : report.problems()) ADD_FAILURE() << p.Text();
}

TEST(CityCheckTest, AHugeCityIsCutToThePieceBudget) {
  std::string buildings;
  for (int i = 0; i < 100; ++i) {
    if (i) buildings += ",";
    // A grid of ten by ten, 10 apart and starting at [-450, 0, -450], so the 4 wide houses are
    // clear of each other and of the edge at -500. Each asks for 12 * 12 * 12 = 1728 pieces.
    buildings += R"({"position": [)" + std::to_string(-450 + 10 * (i % 10)) + ", 0, " +
                 std::to_string(-450 + 10 * (i / 10)) +
                 R"(], "size": [4, 6, 4], "power": 10, "pieces": [12, 12, 12]})";
  }
  const std::string text = R"({"template": "_Level 1", "levelActor": {}, "city": {
      "ground": {"size": [1000, 1000]}, "tornadoStart": [0, 0, 0],
      "sellArea": {"position": [20, 0, 0], "size": [6, 6]},
      "converter": {"position": [30, 0, 0], "rotationY": -90},
      "buildings": [)" + buildings +
                           "]}}";
  TestSupport::TempContentFolder folder;
  folder.CopyShipped("settings/GameSettings.json");
  folder.Write("levels/levelLists.json",
               R"({"tutorialLevels": ["Huge"], "orderedLevels": [], "randomLevels": []})");
  folder.Write("levels/Huge.json", text);
  Platform::CapturingLogSink log;
  // 11 * 1728 is 19,008 and a twelfth building would make 20,736. That one has index 11, in the
  // second row and second column, hence [-440, 0, -440]; of the 100, 88 come after it.
  const Content::GameContent content = Content::GameContent::Load();
  // 11 x 1728 pieces fit in 20,000; the 12th building does not.
  EXPECT_TRUE(content.report.Mentions(
      "levels/Huge.json: /city/buildings/11: building 11 at [-440, 0, -440] and the 88 after it "
      "are left out: the city would stand more than 20000 pieces"));

  Platform::World world;
  world.AddService(Platform::PreferenceStore::InMemory());
  world.LoadFirstScene([&](Platform::World& w) { Content::PermanentScene::Build(w, content); });
  world.StepFrames(2);
  EXPECT_EQ(world.FindAll<Game::Actors::Building>().size(), 11u);
  // The progress total has to follow the buildings that stand, not the 100 that the file lists.
  EXPECT_EQ(world.FindFirst<Game::Actors::ProgressActor>()->totalBuildingCount, 11);
}

// The baseline for the tests that spoil SmallCity: unless it is free of problems, a mistake found
// in a copy proves little.
TEST(CityCheckTest, ASoundCityPasses) {
  EXPECT_EQ(Joined(CityCheck::Problems(SmallCity(), Content::GameSettingsFile::Fallback())), "");
}

// Tuning is content too: the tornado's highest power is held at the 32-bit
// edge, so a huge maximum level breaks everything instead of wrapping to a
// power that breaks nothing.
TEST(CityCheckTest, TheHighestPowerHoldsAtTheIntegerEdge) {
  GameSettings settings = Content::GameSettingsFile::Fallback();
  // The product of the two settings is about 4.6e18, far past 32 bits, where wrapped arithmetic
  // could give a small or negative power.
  settings.PowerMaxLevel = std::numeric_limits<std::int32_t>::max();
  settings.PowerIncreaseByLevel = std::numeric_limits<std::int32_t>::max();
  CityLayout city = SmallCity();
  // The tower asks for 2147483647, so the city passes only if the highest power is held at that
  // very value; one less would already report the tower.
  city.buildings[2].power = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(Joined(CityCheck::Problems(city, settings)), "");
}

TEST(CityCheckTest, EachMistakeIsFoundAndNamed) {
  struct Case {
    const char* what;
    std::function<void(CityLayout&)> spoil;
    // Path and message as Text() joins them. Some entries stop partway through the message, since
    // a substring is searched for.
    const char* problem;
  };
  // Each case changes SmallCity in one respect. Distances are measured from walls, not centres: a
  // tower 8 wide at x = 16.5 reaches 20.5, past the edge at 20, and a house 4 wide at x = -3 spans
  // -5 to -1, into the first one's -8 to -4.
  const Case cases[] = {
      {"overlap", [](CityLayout& c) { c.buildings[1].position.x = -3; },
       "/city/buildings/1: building 1 at [-3, 0, 0] overlaps building 0 at [-6, 0, 0]"},
      {"overlap far apart in the list",
       [](CityLayout& c) {
         // Puts the first house inside the tower, which spans 4 to 12 in x and 5 to 15 in z. The
         // report goes under the later of the two indices, though it was the earlier building that
         // moved.
         c.buildings[0].position = {9, 0, 12};
       },
       "/city/buildings/2: building 2 at [8, 0, 10] overlaps building 0 at [9, 0, 12]"},
      {"in the wall", [](CityLayout& c) { c.buildings[2].position.x = 16.5f; },
       "/city/buildings/2: building 2 at [16.5, 0, 10] reaches past the ground's edge into the "
       "boundary wall"},
      {"past the ground", [](CityLayout& c) { c.buildings[0].position.z = 40; },
       "/city/buildings/0: building 0 at [-6, 0, 40] reaches past the ground's edge"},
      {"start inside a building",
       [](CityLayout& c) {
         c.tornadoStart = {-6, 0, 1};
       },
       "/city/tornadoStart: the tornado starts inside building 0 at [-6, 0, 0]"},
      {"start against a building",
       [](CityLayout& c) {
         // The house's south wall is at z = -2, so this start is 1.5 m from it: outside the
         // building, but nearer than the 2 m asked for.
         c.tornadoStart = {-6, 0, -3.5f};
       },
       "/city/tornadoStart: the tornado starts within 2 m of building 0 at [-6, 0, 0]"},
      {"start outside",
       [](CityLayout& c) {
         c.tornadoStart = {0, 0, -35};
       },
       "/city/tornadoStart: the tornado starts at [0, 0, -35], off the ground (40 by 60"},
      {"converter in a house",
       [](CityLayout& c) {
         c.converterPosition = {-2, 0, 0};
       },
       "/city/converter/position: the converter at [-2, 0, 0] stands within 1 m of building 1 at "
       "[-2, 0, 0]"},
      {"sell area on a house",
       [](CityLayout& c) {
         // The 6 x 6 area now spans -7 to -1 in both x and z, and the house ends at z = -2, so
         // they share a strip 1 deep.
         c.sellArea.position = {-4, 0, -4};
       },
       "/city/sellArea: the sell area at [-4, 0, -4] overlaps building 0 at [-6, 0, 0]"},
      {"upgrade area on the sell area",
       [](CityLayout& c) {
         // The upgrade area spans 2 to 8 in x and the sell area 5 to 11, so they share 3; in z
         // they share 5.
         c.upgradeArea->position = {5, 0, -24};
       },
       "/city/upgradeArea: the upgrade area at [5, 0, -24] overlaps the sell area"},
      {"nothing breakable at the start",
       [](CityLayout& c) {
         // Covers the tower as well, so the weakest building needs 20 and a new tornado has 10.
         // The problem concerns the whole list and is reported on it, not on one building.
         for (auto& b : c.buildings) b.power = 20;
       },
       "/city/buildings: no building can be broken by a new tornado (power 10): the weakest needs "
       "power 20"},
      {"too strong for the highest Power", [](CityLayout& c) { c.buildings[2].power = 120; },
       "/city/buildings/2/power: building 2 at [8, 0, 10] needs power 120, more than the "
       "tornado's highest (110)"},
      {"upgrade area on a house",
       [](CityLayout& c) {
         c.upgradeArea->position = {-6, 0, 4};
       },
       "/city/upgradeArea: the upgrade area at [-6, 0, 4] overlaps building 0 at [-6, 0, 0]"},
      {"upgrade area off the ground",
       [](CityLayout& c) {
         // Half of the 6 wide area lies on each side of x = -19, so it reaches -22, past the edge
         // at -20, though its centre is on the ground.
         c.upgradeArea->position = {-19, 0, -25};
       },
       "/city/upgradeArea: the upgrade area at [-19, 0, -25] is not wholly on the ground"},
      {"converter facing the wall",
       [](CityLayout& c) {
         // Still on the ground, 2 m from the edge, so it is the turn towards the wall that gets
         // reported and not the place.
         c.converterPosition = {18, 0, -25};
         c.converterRotationY = 90;
       },
       "/city/converter/rotationY: the converter faces off the ground"},
      {"no buildings", [](CityLayout& c) { c.buildings.clear(); },
       "/city/buildings: the city has no building"},
  };
  for (const Case& c : cases) {
    CityLayout city = SmallCity();
    c.spoil(city);
    const std::string found =
        Joined(CityCheck::Problems(city, Content::GameSettingsFile::Fallback()));
    // Searches instead of comparing the whole text, because one change can bring several problems;
    // the sell area moved onto the first house touches the second as well.
    EXPECT_NE(found.find(c.problem), std::string::npos) << c.what << ", found:\n" << found;
  }
}

// Buildings in a row share wall lines: touching along x, along z or at a
// corner is no overlap; the smallest real overlap either way is.
TEST(CityCheckTest, BuildingsThatShareAnEdgeDoNotOverlap) {
  struct Case {
    Platform::Vector3 second;  // the first, 4 x 4, stands at [-6, 0, 0]
    bool overlaps;
  };
  // Both houses are 4 x 4, so centres 4 apart share a wall line or a corner, and 3.5 apart they
  // overlap by half a metre. The values are exact in binary floating point, so no rounding blurs
  // the touching cases.
  const Case cases[] = {
      {{-2, 0, 0}, false},      {{-10, 0, 0}, false},      {{-6, 0, 4}, false},
      {{-6, 0, -4}, false},     {{-2, 0, 4}, false},       {{-10, 0, -4}, false},
      {{-2.5f, 0, 0}, true},    {{-6, 0, 3.5f}, true},     {{-6, 0, -3.5f}, true},
      {{-9.5f, 0, 3.5f}, true}, {{-2.5f, 0, -3.5f}, true},
  };
  for (const Case& c : cases) {
    CityLayout city = SmallCity();
    city.buildings.resize(1);
    // Copying an element of the vector into itself is allowed: push_back has to work even when the
    // vector grows and moves.
    city.buildings.push_back(city.buildings[0]);
    city.buildings[1].position = c.second;
    const std::string found =
        Joined(CityCheck::Problems(city, Content::GameSettingsFile::Fallback()));
    // Compares the presence of the message with the expected answer, so a false alarm fails as
    // well as a missed overlap. Other problems of the changed city are ignored.
    EXPECT_EQ(found.find("overlaps building 0") != std::string::npos, c.overlaps)
        << "[" << c.second.x << ", " << c.second.z << "]:\n"
        << found;
  }
}

// 20,000 one-piece buildings are within the piece budget but not within the
// building budget: the buildings past it are left out and named once.
TEST(CityCheckTest, ACityOfTooManyBuildingsIsCutToTheBuildingBudget) {
  CityLayout city = SmallCity();
  city.groundSize = {2000, 2000};
  city.buildings.clear();
  for (int i = 0; i < 20000; ++i) {
    CityLayout::Building b;
    b.size = {1, 1, 1};
    b.pieces = {1, 1, 1};
    b.power = 10;
    // Rows of 900, 2 apart. Building 1000 is number 100 of the second row, so x = -990 + 200 =
    // -790 and z = -988; 20,000 less the 1001 up to and including it leaves 18,999.
    b.position = {static_cast<float>(-990 + 2 * (i % 900)), 0,
                  static_cast<float>(-990 + 2 * (i / 900))};
    city.buildings.push_back(b);
  }
  EXPECT_EQ(CityCheck::BuildingsWithinBudget(city), CityCheck::kMaxCityBuildings);
  const std::string found =
      Joined(CityCheck::Problems(city, Content::GameSettingsFile::Fallback()));
  EXPECT_NE(found.find("/city/buildings/1000: building 1000 at [-790, 0, -988] and the 18999 after "
                       "it are left out: the city would have more than 1000 buildings"),
            std::string::npos)
      << found.substr(0, 500);
  // Exactly at the limit: the last allowed building must be kept, so the budget counts up to and
  // including the maximum.
  city.buildings.resize(CityCheck::kMaxCityBuildings);
  EXPECT_EQ(CityCheck::BuildingsWithinBudget(city), CityCheck::kMaxCityBuildings);
}

TEST(CityCheckTest, ManyBuildingsAreComparedWithEveryNeighbour) {
  // A long row of touching houses passes; pushing one into its neighbour is
  // found wherever it stands in the row.
  CityLayout city = SmallCity();
  city.groundSize = {1000, 60};
  city.buildings.clear();
  CityLayout::Building house;
  house.size = {4, 6, 4};
  house.power = 10;
  for (int i = 0; i < 200; ++i) {
    // 4 wide and 4 apart, the houses touch without overlapping. The row runs from x = -480 to 316,
    // inside edges at -500 and 500.
    house.position = {-480.0f + 4.0f * static_cast<float>(i), 0, 10};
    city.buildings.push_back(house);
  }
  const auto settings = Content::GameSettingsFile::Fallback();
  EXPECT_EQ(Joined(CityCheck::Problems(city, settings)), "");
  // House 150 moves from x = 120 to 119.5, half a metre into house 149, and leaves a gap before
  // 151. That is why exactly one problem is expected.
  city.buildings[150].position.x -= 0.5f;
  const auto problems = CityCheck::Problems(city, settings);
  // An ASSERT, because the lines below read problems[0], which does not exist in an empty result.
  ASSERT_EQ(problems.size(), 1u) << Joined(problems);
  EXPECT_EQ(problems[0].path, "/city/buildings/150");
  EXPECT_NE(problems[0].message.find("overlaps building 149 at"), std::string::npos)
      << problems[0].message;

  // A long hall laid over the first 25 houses overlaps each of them, also
  // those far from it in the list.
  city.buildings[150].position.x += 0.5f;
  CityLayout::Building hall = house;
  hall.size = {100, 6, 4};
  // The hall spans x from -482 to -382, which is 25 houses of 4 m, numbers 0 to 24. House 25
  // begins at -382, where the hall ends, and so only touches it.
  hall.position = {-432, 0, 10};
  city.buildings.push_back(hall);
  EXPECT_EQ(CityCheck::Problems(city, settings).size(), 25u);
}

TEST(CityCheckTest, BuildingsHeapedOnEachOtherNameTheFirstOverlapsAndStop) {
  // Twenty thousand one-piece houses on one spot, and as many more past the
  // piece budget (never built, never compared): a bounded report, at once.
  CityLayout city = SmallCity();
  city.buildings.clear();
  CityLayout::Building house;
  house.size = {4, 6, 4};
  house.power = 10;
  house.pieces = {1, 1, 1};
  house.position = {-6, 0, 0};
  // All copies share one place, so any two of them overlap. The 1000 that fit the building budget
  // would alone make 1000 * 999 / 2 = 499,500 pairs, which is why the report needs a limit.
  city.buildings.assign(2 * CityCheck::kMaxCityPieces, house);
  const auto problems = CityCheck::Problems(city, Content::GameSettingsFile::Fallback());
  // One line for the buildings left out, one for each overlap named up to the limit, and a closing
  // line that says there are more. The checks below rely on that order, and the ASSERT makes sure
  // the entries they read exist.
  ASSERT_EQ(problems.size(), CityCheck::kMaxOverlapsNamed + 2) << Joined(problems);
  EXPECT_NE(problems.front().message.find("are left out"), std::string::npos);
  EXPECT_NE(problems[1].message.find(" overlaps building "), std::string::npos);
  EXPECT_EQ(problems.back().Text(),
            "/city/buildings: more buildings overlap than the 50 named; move those first");
}
