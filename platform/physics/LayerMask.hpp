#pragma once
// Layers: every GameObject sits on one of 32 layers (0..31); a layer mask is a
// bit set of layers (bit n = layer n) that queries such as
// Physics::OverlapSphere use to choose what they see.
//
// The layer table names the layers. Like a project's settings it is
// process-wide and outlives Worlds: content names its layers once at start-up
// (LayerMask::SetLayerName(8, "MapBoundary")) and every World of the process
// sees them. Built-in layers (0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI") cannot be renamed. The table is used
// from the main thread only.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kEverything = -1;  // every bit set

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}
  constexpr operator int() const { return value; }

  // The layer of this name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer, "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // The mask of the named layers. A name no layer has adds nothing and is
  // reported once per name at warning level (a misspelt layer would otherwise
  // make a query silently find nothing).
  static int Of(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int Of(const Names&... names) {
    return Of({std::string_view(names)...});
  }
  // Names a user layer (3, 6..31). Refused, with an error line, for a built-in
  // layer, a layer out of range, an empty name or a name another layer has.
  // Renaming a user layer to the name it has is a no-op that succeeds.
  static bool SetLayerName(int layer, std::string name);

  int value = 0;
};

}  // namespace Platform
