#pragma once
// The static face of the current World's preference store, as game code
// reads "the" preferences: Preferences::Get("key").
//
// It forwards to World::Current()'s PreferenceStore service; a World that
// was given no store gets an in-memory one on first use (tests, tools), so
// these calls always work while a World exists. Main thread only.
#include <string>
#include <string_view>

namespace Platform {

class PreferenceStore;

class Preferences {
 public:
  // The stored value, or "" when the key is missing.
  static std::string Get(std::string_view key);
  static void Set(std::string_view key, std::string_view value);
  static bool Has(std::string_view key);
  static void Delete(std::string_view key);
  // Commits pending changes now instead of at the end of the frame.
  static void Save();

  static PreferenceStore& Store();
};

}  // namespace Platform
