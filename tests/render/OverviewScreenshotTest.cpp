// The view from above of the real program (--overview --screenshot) on a
// small level of the test's own, in a misty content folder: the city's four
// walls show in the picture (their strips where the walls project), the
// tornado's start, the sell pad and the converter carry their labels' colours
// at the points their level file gives, as seen by the overview's camera, and
// the picture is another than the play camera's of the same level.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "game/camera/CityOverview.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/render/PngFile.hpp"
#include "platform/storage/Resources.hpp"
#include "render/WindowFixture.hpp"

namespace RenderTest {
namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr int kFrames = 30;

// A clean level with everything a designer places away from the home
// screen's TAP TO PLAY, in a fog that would grey the city out from high up.
constexpr const char* kPlanLevel = R"({
  "template": "_Plan",
  "changeSolidColor": true, "cameraSolidColor": [0.55, 0.78, 0.95, 1],
  "useFog": true,
  "fogSettings": {"fogMode": 2, "fogDensity": 0.05, "fogColor": [0.8, 0.8, 0.8, 1]},
  "levelActor": {"IsTutorialLevel": false, "IsDarkLevel": false, "BuildingCount": 3},
  "city": {
    "ground": {"size": [60, 40]},
    "walls": {"height": 3, "thickness": 1},
    "tornadoStart": [-15, 0, -8],
    "sellArea": {"position": [0, 0, -8], "size": [6, 6]},
    "converter": {"position": [15, 0, -8], "rotationY": 0},
    "buildings": [
      {"position": [-20, 0, 10], "size": [6, 6, 6], "power": 10, "pieces": [2, 2, 2]},
      {"position": [0, 0, 12], "size": [5, 5, 5], "power": 10, "pieces": [2, 2, 2]},
      {"position": [20, 0, 10], "size": [6, 8, 6], "power": 20, "pieces": [2, 2, 2]}
    ]
  }
})";
const Vector3 kStart{-15, 0, -8}, kSell{0, 0, -8}, kConverter{15, 0, -8};
const CityOverview::Outline kOutline{{-31, -21}, {31, 21}, 3};

std::filesystem::path Scratch() {
  const auto dir =
      std::filesystem::temp_directory_path() / ("cyclone-overview-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

// The shipped content with the test's level added to the ordered list.
void MakeContent(const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::copy(Platform::Resources::Root(), folder,
                        std::filesystem::copy_options::recursive);
  std::ofstream(folder / "levels/Plan.json") << kPlanLevel;
  const auto lists = folder / "levels/levelLists.json";
  std::ifstream in(lists);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  const std::string ordered = "\"orderedLevels\": [";
  text.replace(text.find(ordered), ordered.size(), ordered + "\"Plan\", ");
  std::ofstream(lists, std::ios::trunc) << text;
}

// Both pictures at once, each on throw-away progress; 0 when both ran.
int RunBoth(std::string& output) {
  const char* binary = std::getenv("CYCLONE_BINARY");
  if (!binary) {
    output = "CYCLONE_BINARY is not set (run the test through ctest)";
    return -1;
  }
  const auto content = Scratch() / "content";
  MakeContent(content);
  std::string command = "s=0; ";
  for (const char* view : {"overview", "play"}) {
    const auto shot = Scratch() / (std::string(view) + ".png");
    std::filesystem::remove(shot);
    command += "'" + std::string(binary) + "' --content '" + content.string() +
               "' --level Plan --frames " + std::to_string(kFrames) + " --screenshot '" +
               shot.string() + "'" + (std::string(view) == "overview" ? " --overview" : "") +
               " >>'" + (Scratch() / "out.txt").string() + "' 2>&1 & p" + view + "=$!; ";
  }
  command += "wait $poverview || s=1; wait $pplay || s=1; exit $s";
  std::filesystem::remove(Scratch() / "out.txt");
  const int status = std::system(command.c_str());
  std::ifstream in(Scratch() / "out.txt");
  std::stringstream text;
  text << in.rdbuf();
  output = text.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class OverviewScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    output_ = new std::string;
    code_ = RunBoth(*output_);
  }
  static void TearDownTestSuite() {
    delete output_;
    std::filesystem::remove_all(Scratch());
  }
  static PixelImage Load(const char* view) {
    PixelImage image;
    EXPECT_EQ(code_, 0) << *output_;
    EXPECT_EQ(PngFile::Read(Scratch() / (std::string(view) + ".png"), image), "") << *output_;
    return image;
  }

  // Where the overview's camera shows a world point: a camera of the
  // window's size at the pose the overview takes for the level's walls.
  struct Projection {
    Projection() {
      Screen::Of(world).Resize(kWidth, kHeight);
      world.LoadFirstScene(
          [&](World& w) { camera = &w.CreateGameObject("Eye").AddComponent<Camera>(); });
      camera->SetFieldOfView(60);
      const float aspect = static_cast<float>(kWidth) / kHeight;
      camera->transform().SetPositionAndRotation(CityOverview::PlaceAbove(kOutline, 60, aspect),
                                                 CityOverview::LookingDown());
    }
    // Pixels from the top left.
    Vector2 At(const Vector3& point) const {
      const Vector3 s = camera->WorldToScreen(point);
      return {s.x, static_cast<float>(kHeight) - s.y};
    }
    World world;
    Camera* camera = nullptr;
  };

  static inline int code_ = 0;
  static inline std::string* output_ = nullptr;
};

Region Around(const Vector2& p, int half) {
  const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
  return {std::max(0, x - half), std::max(0, y - half), std::min(kWidth, x + half),
          std::min(kHeight, y + half)};
}

TEST_F(OverviewScreenshotTest, TheLevelIsCleanAndBothViewsArePictured) {
  EXPECT_EQ(code_, 0) << *output_;
  // The level of the test is itself clean: the home screen has no panel.
  EXPECT_NE(output_->find("; 0 errors"), std::string::npos) << *output_;
  const PixelImage overview = Load("overview");
  const PixelImage play = Load("play");
  ASSERT_EQ(overview.width, kWidth);
  ASSERT_EQ(overview.height, kHeight);
  ASSERT_EQ(play.rgba.size(), overview.rgba.size());
  // From straight above the whole city instead of behind the tornado.
  EXPECT_GT(CountChanged(overview, play), kWidth * kHeight / 4);
}

TEST_F(OverviewScreenshotTest, TheWallsAreInsideThePictureAndMarked) {
  const PixelImage image = Load("overview");
  ASSERT_EQ(image.width, kWidth);
  const Projection eye;
  const Vector2 min = kOutline.min, max = kOutline.max;
  for (const Vector3& corner :
       {Vector3(min.x, 0, min.y), Vector3(max.x, 0, min.y), Vector3(min.x, kOutline.top, max.y),
        Vector3(max.x, kOutline.top, max.y)}) {
    const Vector2 p = eye.At(corner);
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, kWidth);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, kHeight);
  }
  // The bright red strip over each wall, under the fog the level asks for
  // (held off while the overview shows): sampled off the walls' labels.
  auto red = [](const PixelImage::Pixel& p) {
    return p.r > 150 && p.r > p.g + 80 && p.r > p.b + 80;
  };
  const float y = kOutline.top;
  const struct {
    const char* name;
    Vector3 at;
  } walls[] = {{"north", {20, y, max.y - 0.5f}},
               {"south", {20, y, min.y + 0.5f}},
               {"east", {max.x - 0.5f, y, -15}},
               {"west", {min.x + 0.5f, y, 15}}};
  for (const auto& wall : walls)
    EXPECT_GE(Count(image, Around(eye.At(wall.at), 5), red), 10) << wall.name << " wall";
  // Nothing of that red in the middle of the city.
  EXPECT_LT(Count(image, Around(eye.At({-8, 0, 2}), 20), red), 5);
}

TEST_F(OverviewScreenshotTest, TheMarkersStandWhereTheLevelFilePutsThem) {
  const PixelImage image = Load("overview");
  ASSERT_EQ(image.width, kWidth);
  const Projection eye;
  const struct {
    const char* name;
    Vector3 at;
    Color colour;
  } markers[] = {{"start", kStart, CityOverview::kStartColour},
                 {"sell pad", kSell, CityOverview::kSellColour},
                 {"converter", kConverter, CityOverview::kConverterColour}};
  for (const auto& marker : markers) {
    const Vector2 p = eye.At(marker.at);
    const int here = CountNear(image, Around(p, 12), marker.colour, 40);
    EXPECT_GE(here, 30) << marker.name << " at " << p.x << "," << p.y;
    // ... and not a label's width away, where the next one would be.
    const int beside = CountNear(image, Around({p.x, p.y + 60}, 12), marker.colour, 40);
    EXPECT_LT(beside, here / 4) << marker.name;
  }
}

}  // namespace
}  // namespace RenderTest
