// Find-or-create and find-only access to one component of a class.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/helpers/MonoBehaviorHelper.hpp"
#include "base/helpers/Singleton.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

namespace SingletonTestTypes {
// Each test builds its own World and asks for components in two ways: through Singleton, which
// makes a missing instance, and through MonoBehaviorHelper, which searches without making one.
// Audio and Mixer derive from Singleton, while Radar is a plain component that can be placed
// several times. Results are judged by pointer identity, by object counts in the world and by the
// lines that reach the fixture's log sink.
class Audio : public Vantorel::Helpers::Singleton<Audio> {};
class Radar : public Platform::Component {};
// Asks for its own instance while it is being made.
class Mixer : public Vantorel::Helpers::Singleton<Mixer> {
 public:
  // Runs while the outer Instance() call is still making this component, so the nested call must
  // find the unfinished instance rather than start a second one.
  void Awake() override { seenInAwake = Instance(); }
  Mixer* seenInAwake = nullptr;
};
}  // namespace SingletonTestTypes

using namespace SingletonTestTypes;
using Vantorel::Helpers::MonoBehaviorHelper;
using Vantorel::Helpers::Singleton;

namespace {
const char* const kAlreadyDestroyed =
    "[Singleton] Instance 'SingletonTestTypes.Audio' already destroyed. Returning null.";
const char* const kDuplicates =
    "[MonoBehaviorHelper] Something went really wrong  - there should never be more than 1 same "
    "script! Reopening the scene might fix it.";
}  // namespace

class SingletonTest : public ::testing::Test {
 protected:
  // As a fixture member it outlives the World each test body declares, so messages from a world's
  // teardown still land here.
  Platform::CapturingLogSink log;
};

TEST_F(SingletonTest, CreatesOnePersistentInstanceOnFirstUse) {
  Platform::World world;
  Audio* audio = Audio::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->gameObject().name(), "SingletonTestTypes.Audio (Singleton)");
  EXPECT_EQ(audio->gameObject().scene(), world.persistentScene());
  EXPECT_EQ(Audio::Instance(), audio);
  EXPECT_EQ(world.FindAll<Audio>().size(), 1u);
  // The object sits in the persistent scene, so changing scenes must leave the same pointer valid.
  world.LoadScene("Next", nullptr);
  EXPECT_EQ(Audio::Instance(), audio);
}

TEST_F(SingletonTest, AnInstanceAskingForItselfWhileMadeGetsItself) {
  Platform::World world;
  Mixer* mixer = Mixer::Instance();
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->seenInAwake, mixer);
  EXPECT_EQ(world.FindAll<Mixer>().size(), 1u);
}

TEST_F(SingletonTest, ReturnsTheOneInTheSceneWithoutCreating) {
  Platform::World world;
  Audio& placed = world.CreateGameObject("placed").AddComponent<Audio>();
  EXPECT_EQ(Audio::Instance(), &placed);
  // One object is the placed one; a created holder would make it two.
  EXPECT_EQ(world.AllGameObjects().size(), 1u);
}

TEST_F(SingletonTest, AfterDestructionOrQuitItReturnsNullWithAWarningEveryTime) {
  {
    Platform::World world;
    Audio* audio = Audio::Instance();
    world.Destroy(audio->gameObject());
    world.Step();
    // Even with a fresh component in the scene: the game is shutting down.
    world.CreateGameObject("late").AddComponent<Audio>();
    EXPECT_EQ(Audio::Instance(), nullptr);
    EXPECT_EQ(Audio::Instance(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogType::Warning, kAlreadyDestroyed), 2);
  }
  // Drops the two warnings above, so the count of 1 below belongs to the second world.
  log.Clear();
  {
    // A new run starts clean; quitting shuts it down again.
    Platform::World world;
    ASSERT_NE(Audio::Instance(), nullptr);
    world.Shutdown();
    EXPECT_EQ(Audio::Instance(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogType::Warning, kAlreadyDestroyed), 1);
  }
}

TEST_F(SingletonTest, HelperFindsOnlyAndReportsDuplicatesOncePerSearch) {
  Platform::World world;
  EXPECT_EQ(MonoBehaviorHelper<Radar>::Instance(), nullptr);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_TRUE(world.AllGameObjects().empty());

  Radar& first = world.CreateGameObject("first").AddComponent<Radar>();
  EXPECT_EQ(MonoBehaviorHelper<Radar>::Instance(), &first);
  EXPECT_TRUE(log.entries.empty());

  world.CreateGameObject("second").AddComponent<Radar>();
  EXPECT_EQ(MonoBehaviorHelper<Radar>::Instance(), &first);  // remembered: no search
  EXPECT_TRUE(log.entries.empty());

  // Destroying the remembered Radar forces a new search, which now meets two live ones, "second"
  // and "third": one error, and the older is returned.
  world.Destroy(first.gameObject());
  world.Step();
  world.CreateGameObject("third").AddComponent<Radar>();
  Radar* found = MonoBehaviorHelper<Radar>::Instance();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->gameObject().name(), "second");
  EXPECT_EQ(log.Count(Platform::LogType::Error, kDuplicates), 1);
}
