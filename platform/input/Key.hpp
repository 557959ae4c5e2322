#pragma once
// The keys the game and its tools read. The names are the ones replay files
// use ("B", "Alpha1", "Space", "LeftArrow"...).
#include <optional>
#include <string_view>

namespace Platform {

enum class Key : int {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Escape,
  Return,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Count  // number of key codes; not a key
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "A".."Z", "Alpha0".."Alpha9", "Space", "Escape", "Return", "LeftArrow"...;
// "None" for None and for values out of range.
std::string_view KeyName(Key key);
// The key of a name as KeyName writes it (case-sensitive); nullopt for
// anything else, "None" and "Count" included.
std::optional<Key> ParseKey(std::string_view name);

}  // namespace Platform
