// Only a level built from the template "_Level 1" resets the bought
// upgrades, on every build of it; the asset's own name does not count.
#include <gtest/gtest.h>

#include "base/flow/GameManager.hpp"
#include "base/levels/LevelManager.hpp"
#include "game/economy/DataManager.hpp"
#include "game/levels/GameLevel.hpp"
#include "game/levels/GameLevelActor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/Preferences.hpp"

namespace {

// Takes the asset name and the template name separately, so that a case can make just one of them
// match.
std::shared_ptr<Game::Helpers::GameLevel> Level(const char* asset, const char* templateName) {
  auto level = std::make_shared<Game::Helpers::GameLevel>(asset);
  level->prefab_Level =
      Platform::Template(templateName, [](Platform::World& w) -> Platform::GameObject& {
        auto& root = w.CreateGameObject("Root");
        root.AddComponent<Game::Actors::GameLevelActor>();
        return root;
      });
  return level;
}

}  // namespace

TEST(GameLevelActorTest, TheFirstLessonTemplateResetsTheUpgradesEveryTime) {
  struct Case {
    const char* asset;
    const char* templateName;
    bool resets;
  };
  // The second row has the special name on the asset only, which must not count. The third begins
  // with "_Level 1" but goes on, so comparing only the beginning of the name would wrongly reset
  // it.
  const Case cases[] = {{"Tutorial", "_Level 1", true},
                        {"_Level 1", "_Level 2", false},
                        {"Downtown", "_Level 10", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateName);
    Platform::CapturingLogSink log;
    Platform::World world;
    Vantorel::Managers::LevelManager* levels = nullptr;
    Game::Managers::DataManager* data = nullptr;
    world.LoadFirstScene([&](Platform::World& w) {
      // Stored before DataManager is added, so that it starts from these saved levels: 2, 1 and 4.
      Platform::Preferences::Set(
          "__ENTITY(PlayerData)#default",
          R"({"powerUpgradeLevel":2,"widthUpgradeLevel":1,"incomeUpgradeLevel":4})");
      w.CreateGameObject("GameManager").AddComponent<Vantorel::Managers::GameManager>();
      levels = &w.CreateGameObject("LevelManager").AddComponent<Vantorel::Managers::LevelManager>();
      levels->orderedLevels = {Level(c.asset, c.templateName)};
      data = &w.CreateGameObject("DataManager").AddComponent<Game::Managers::DataManager>();
    });
    world.Step();
    EXPECT_EQ(data->PlayerData()->powerUpgradeLevel, c.resets ? 0 : 2);
    EXPECT_EQ(data->PlayerData()->incomeUpgradeLevel, c.resets ? 0 : 4);
    EXPECT_EQ(log.Count(Platform::LogType::Info, "YO ARE HERE"), c.resets ? 1 : 0);
    // A retry builds it again and resets again.
    data->PowerUpgrade();
    levels->Debug_LevelFailed();
    auto* game = Vantorel::Managers::GameManager::Instance();
    // Failing and then restarting builds the same level once more, since the list holds only one.
    game->GameStatus_Restart(false, false);
    // The upgrade bought in between raised 0 to 1 or 2 to 3. The resetting level brings the 1 back
    // to 0, while the others keep the 3.
    EXPECT_EQ(data->PlayerData()->powerUpgradeLevel, c.resets ? 0 : 3);
  }
}
