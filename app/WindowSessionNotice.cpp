// The warning every window session (the desktop's and the page's) keeps at
// the top of the screen while progress is not saved. Only the advice differs:
// in the page the store is the browser's (the World has its WebStoreSync),
// elsewhere a file on a disk that may be full.
#include "app/WindowSession.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"
#include "platform/storage/WebStoreSync.hpp"

namespace App {

std::string WindowSession::UnsavedNotice(const Platform::World& world) {
  const auto* store = world.FindService<Platform::PreferenceStore>();
  if (!store || !store->HasUnsavedProgress()) return {};
  const bool inBrowser = world.FindService<Platform::WebStoreSync>() != nullptr;
  return "PROGRESS NOT SAVED: cannot write " + Platform::PrintableText(store->File().string()) +
         (inBrowser ? "\n(the browser refused the storage; the game saves again by itself)"
                    : "\n(free some disk space; the game saves again by itself)");
}

}  // namespace App
