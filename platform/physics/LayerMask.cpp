/*
 * Maps layer names to indices and combines them into bit masks. Every call works on the table of
 * the current World, so a name set in one World is unknown in another. SetLayerName refuses a name
 * that another layer holds, so NameToLayer can stop at its first match. Of looks names up when it
 * is called, so layers have to be named before a mask is built from them.
 */
#include "platform/physics/LayerMask.hpp"

#include <array>
#include <set>

#include "platform/core/Log.hpp"
#include "platform/core/World.hpp"
#include "platform/core/WorldService.hpp"

namespace Platform {
namespace {

// One World's layer names, kept as a service of that World so that a second
// World (the next test, the next run) starts from a fresh table.
struct LayerTable final : WorldService {
  // Only layer 0 starts with a name; the others hold empty strings, which mean unnamed.
  std::array<std::string, LayerMask::kLayerCount> names{"Default"};
  // Unknown names already warned about, so a query made every frame with a
  // misspelt name logs once.
  std::set<std::string, std::less<>> warnedUnknown;
};

LayerTable& Table() {
  return World::Current().Service<LayerTable>();
}

constexpr int kDefaultLayer = 0;

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Without this, an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Table().names[static_cast<size_t>(layer)];
}

int LayerMask::Of(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer >= 0) {
      // Layers 0 and 3 give 1 | 8 = 9. The shift is unsigned so that bit 31 can be set too.
      mask |= static_cast<int>(1u << layer);
      continue;
    }
    auto& warned = Table().warnedUnknown;
    if (warned.find(name) == warned.end()) {
      warned.emplace(name);
      Debug::LogWarning("LayerMask.Of: no layer is named '" + std::string(name) +
                        "'; it adds nothing to the mask. Name the layer first with "
                        "LayerMask::SetLayerName(layer, name).");
    }
  }
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) +
                    " is outside 0..31; choose a user layer (1..31).");
    return false;
  }
  auto& names = Table().names;
  // Repeating a layer's current name succeeds, even for layer 0. This has to come before the
  // checks below, which would refuse layer 0 or find the layer itself as the name's holder.
  if (names[static_cast<size_t>(layer)] == name && !name.empty()) return true;
  if (layer == kDefaultLayer) {
    Debug::LogError("LayerMask.SetLayerName: layer 0 is the built-in '" +
                    names[static_cast<size_t>(layer)] +
                    "' every object starts on and keeps its name; choose a user layer (1..31).");
    return false;
  }
  if (name.empty()) {
    Debug::LogError("LayerMask.SetLayerName: the name for layer " + std::to_string(layer) +
                    " is empty; give the layer a name.");
    return false;
  }
  const int holder = NameToLayer(name);
  if (holder >= 0) {
    Debug::LogError("LayerMask.SetLayerName: '" + name + "' already names layer " +
                    std::to_string(holder) + "; layer names must be unique, so layer " +
                    std::to_string(layer) + " keeps its name.");
    return false;
  }
  names[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

}  // namespace Platform
