/*
 * Keeps the lists of enabled canvases and world text labels, and derives the interface's drawing
 * order from the first. The order is rebuilt on each request: root canvases are sorted, then the
 * object tree under each is walked. The lists hold plain pointers, so whatever is added must be
 * removed before it is destroyed.
 */
#include "platform/ui/CanvasRegistry.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/WorldText.hpp"

namespace Platform {

namespace {

void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
  // Stopping here drops the whole subtree, as nothing below an inactive object is active in the
  // tree. A disabled graphic, by contrast, leaves its children in.
  if (!object.IsActiveInTree()) return;
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  }
  for (const Transform* child : object.transform().children())
    CollectGraphics(child->gameObject(), out);
}

}  // namespace

CanvasRegistry& CanvasRegistry::Of(World& world) {
  return world.Service<CanvasRegistry>();
}

void CanvasRegistry::Add(Canvas& canvas) {
  // Adding a listed canvas again changes nothing, so it is never refreshed or drawn twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

void CanvasRegistry::Remove(const Canvas& canvas) {
  std::erase(canvases_, &canvas);
}

void CanvasRegistry::Add(WorldText& label) {
  if (std::find(worldTexts_.begin(), worldTexts_.end(), &label) == worldTexts_.end())
    worldTexts_.push_back(&label);
}

void CanvasRegistry::Remove(const WorldText& label) {
  auto at = std::find(worldTexts_.begin(), worldTexts_.end(), &label);
  if (at == worldTexts_.end()) return;
  *at = worldTexts_.back();  // order does not matter: O(1) removal
  worldTexts_.pop_back();
}

void CanvasRegistry::RootCanvasesInDrawOrder(std::vector<Canvas*>& out) const {
  out.clear();
  for (Canvas* c : canvases_) {
    // Nested canvases are left out because the walk from their root already reaches their
    // graphics; listing them would draw those twice.
    if (c->isRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const bool aOver = a->renderMode() == RenderMode::ScreenSpaceOverlay;
    const bool bOver = b->renderMode() == RenderMode::ScreenSpaceOverlay;
    // True when only b is an overlay, which puts a behind it: an overlay of order 0 still draws
    // over a camera canvas of order 50.
    if (aOver != bOver) return bOver;
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->creationSequence() < b->creationSequence();
  });
}

void CanvasRegistry::GraphicsInDrawOrder(std::vector<Graphic*>& out) const {
  out.clear();
  RootCanvasesInDrawOrder(roots_);
  for (const Canvas* c : roots_) CollectGraphics(c->gameObject(), out);
}

void CanvasRegistry::RefreshAll() {
  // Refresh calls no game code, so the list cannot change under the loop.
  for (Canvas* c : canvases_) c->Refresh();
}

}  // namespace Platform
