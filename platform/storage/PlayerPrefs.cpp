/*
 * Forwards preference calls to the current World's store, which is looked up anew each time and
 * not cached here.
 */
#include "platform/storage/PlayerPrefs.hpp"

#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"

namespace Platform {

PreferenceStore& PlayerPrefs::Store() { return World::Current().Service<PreferenceStore>(); }

std::string PlayerPrefs::GetString(std::string_view key) { return Store().GetString(key); }

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

// Writes pending changes now instead of at EndFrame; a failed write isn't reported to the caller.
void PlayerPrefs::Save() { Store().Commit(); }

}  // namespace Platform
