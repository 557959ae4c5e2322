// The shipped levels as assets: shared between lists, with templates that
// build the level actor the file describes.
#include <gtest/gtest.h>

#include "base/TempContentFolder.hpp"
#include "content/levels/LevelLibrary.hpp"
#include "game/levels/GameLevelActor.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"

using Content::ContentReport;
using Content::LevelLibrary;

TEST(LevelLibraryTest, ALevelListedTwiceIsOneAsset) {
  Platform::CapturingLogSink log;
  TestSupport::TempContentFolder folder;
  folder.CopyShipped("levels/Downtown.json");
  folder.CopyShipped("levels/Harbor.json");
  folder.Write("levels/levelLists.json",
               R"({"tutorialLevels": [], "orderedLevels": ["Downtown", "Harbor"],
                   "randomLevels": ["Downtown", "Harbor", "Downtown"]})");
  ContentReport report;
  const LevelLibrary library = LevelLibrary::Load(report);
  EXPECT_TRUE(report.problems().empty());
  ASSERT_EQ(library.orderedLevels.size(), 2u);
  ASSERT_EQ(library.randomLevels.size(), 3u);
  EXPECT_EQ(library.orderedLevels[0], library.randomLevels[0]);
  EXPECT_EQ(library.randomLevels[0], library.randomLevels[2]);
  EXPECT_EQ(library.orderedLevels[0]->name(), "Downtown");
  EXPECT_EQ(library.LevelCount(), 2u);
}

TEST(LevelLibraryTest, TheTemplateBuildsTheLevelActorOfTheFile) {
  Platform::CapturingLogSink log;
  ContentReport report;
  const LevelLibrary library = LevelLibrary::Load(report);
  Platform::World world;
  for (const auto& level : library.randomLevels) {
    const Content::LevelFile* file = library.File(level->name());
    ASSERT_TRUE(file);
    EXPECT_EQ(level->prefab_Level.name(), file->templateName);
    EXPECT_EQ(level->useFog, file->useFog);
    Platform::GameObject& root = world.Spawn(level->prefab_Level);
    auto* actor = root.Get<Game::Actors::GameLevelActor>();
    ASSERT_TRUE(actor) << level->name();
    EXPECT_EQ(actor->BuildingCount, file->BuildingCount);
    EXPECT_EQ(actor->IsDarkLevel, file->IsDarkLevel);
    EXPECT_EQ(actor->IsTutorialLevel, file->IsTutorialLevel);
    EXPECT_EQ(root.name(), file->templateName + "(Clone)");
  }
}
