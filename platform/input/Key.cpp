/*
 * Converts keys to and from their text names through one table indexed by the key's numeric value,
 * so both directions agree.
 */
#include "platform/input/Key.hpp"

#include <array>

namespace Platform {

namespace {

// The order must match enum Key: Alpha0 has the value 27, so "Alpha0" stands at index 27. A key
// added to the enum needs its name at the same place here.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",      "A",          "B",       "C",        "D",      "E",      "F",      "G",
    "H",         "I",          "J",       "K",        "L",      "M",      "N",      "O",
    "P",         "Q",          "R",       "S",        "T",      "U",      "V",      "W",
    "X",         "Y",          "Z",       "Alpha0",   "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5",    "Alpha6",     "Alpha7",  "Alpha8",   "Alpha9", "Space",  "Escape", "Return",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow"};

}  // namespace

std::string_view KeyName(Key key) {
  const int i = static_cast<int>(key);
  if (i <= 0 || i >= kKeyCount) return kNames[0];
  return kNames[static_cast<size_t>(i)];
}

std::optional<Key> ParseKey(std::string_view name) {
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace Platform
