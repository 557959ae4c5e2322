#pragma once
// Layers: every GameObject sits on one of 32 layers (0..31); a layer mask is a
// bit set of layers (bit n = layer n) that queries such as
// Physics::OverlapSphere use to choose what they see.
//
// The layer table names the layers. Each World has its own, as it has its own
// objects: content names the layers it uses while it builds
// (LayerMask::SetLayerName(8, "MapBoundary")), and the static functions below
// read and write the table of World::Current() (they throw, as every
// current-World facade does, when no World exists). A new World's table
// names only layer 0, "Default", the layer every object starts on; that
// name is fixed. The table is used from the main thread only.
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
  // Names a user layer (1..31). Refused, with an error line, for layer 0, a
  // layer out of range, an empty name or a name another layer has.
  // Renaming a user layer to the name it has is a no-op that succeeds.
  static bool SetLayerName(int layer, std::string name);

  int value = 0;
};

}  // namespace Platform
