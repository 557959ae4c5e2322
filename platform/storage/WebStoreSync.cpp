#include "platform/storage/WebStoreSync.hpp"

#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"

namespace Platform {

void WebStoreSync::AfterLateUpdate(World& world) {
  const auto* store = world.FindService<PreferenceStore>();
  pending_ = store && store->HasPendingChanges();
}

void WebStoreSync::EndFrame(World& world) {
  const auto* store = world.FindService<PreferenceStore>();
  // Written this frame: changes before the commit, none after it. Changes
  // the commit could not write stay pending, and are synced once written.
  if (store && pending_ && !store->HasPendingChanges()) Sync();
  pending_ = false;
}

void WebStoreSync::Quit(World&) {
  Sync();
}

void WebStoreSync::Sync() {
  ++syncs_;
  if (sync_) sync_();
}

}  // namespace Platform
