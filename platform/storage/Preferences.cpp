/*
 * Passes each static call straight to the store that World::Current() supplies, looked up again
 * through Store() every time; with nothing cached here, a change of current World takes effect at
 * the next call.
 */
#include "platform/storage/Preferences.hpp"

#include "platform/core/World.hpp"
#include "platform/storage/PreferenceStore.hpp"

namespace Platform {

PreferenceStore& Preferences::Store() {
  return World::Current().Service<PreferenceStore>();
}

std::string Preferences::Get(std::string_view key) {
  return Store().Get(key);
}

void Preferences::Set(std::string_view key, std::string_view value) {
  Store().Set(key, value);
}

bool Preferences::Has(std::string_view key) {
  return Store().Has(key);
}

void Preferences::Delete(std::string_view key) {
  Store().Delete(key);
}

void Preferences::Save() {
  Store().Commit();
}

}  // namespace Platform
