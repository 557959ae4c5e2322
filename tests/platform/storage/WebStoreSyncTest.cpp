// The page's store sync: asked for after a frame whose commit wrote
// something, never after one that wrote nothing or could not write, and at
// quit after the store closed.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/storage/WebStoreSync.hpp"
#include "support/TempFolder.hpp"

namespace Platform {
namespace {

TEST(WebStoreSync, SyncsAfterFramesThatWroteAndAtQuit) {
  TestSupport::TempFolder folder{"cyclone-web-sync"};
  std::vector<int> syncedAtFrame;  // outlives the World, which syncs as it ends
  World world;
  auto owned = PreferenceStore::OpenFile(folder / "preferences.sqlite");
  PreferenceStore& store = *owned;
  world.AddService(std::move(owned));
  auto& sync = static_cast<WebStoreSync&>(world.AddService(
      std::make_unique<WebStoreSync>([&] { syncedAtFrame.push_back(world.time().frameCount); })));
  world.LoadFirstScene([](World&) {});
  world.Step(1.0f / 60);  // nothing changed
  EXPECT_TRUE(syncedAtFrame.empty());
  store.Set("gold", "100");
  world.Step(1.0f / 60);
  ASSERT_EQ(syncedAtFrame.size(), 1u);
  EXPECT_FALSE(store.HasPendingChanges());
  world.Step(1.0f / 60);  // written already: no second sync
  EXPECT_EQ(sync.syncs(), 1);
  world.Shutdown();
  EXPECT_EQ(sync.syncs(), 2);
}

}  // namespace
}  // namespace Platform
