#pragma once
// CanvasRegistry: the enabled canvases of one World, their layout each frame
// and the drawing order of the interface.
//
// A canvas is listed from its enable to its disable callback (so pointers
// stay valid while listed: the disable callback runs before destruction).
// Before the interface events (BeforeUpdate) and again after late update,
// when the cameras have moved, every root canvas is laid out for the current
// screen and camera.
//
// Drawing order, back to front: root canvases by (overlay above the others,
// then sortingOrder, then creation order); inside a canvas, hierarchy order,
// a parent before its children and later siblings on top. Graphics that are
// disabled or on inactive objects are not drawn. The event system takes the
// pointer from the front of this order.
#include <vector>

#include "platform/core/WorldService.hpp"

namespace Platform {

class Canvas;
class Graphic;
class World;
class WorldText;

class CanvasRegistry final : public WorldService {
 public:
  static CanvasRegistry& Of(World& world);

  // After the gameplay services, before the PointerDispatcher.
  int ServiceOrder() const override { return 100; }
  void BeforeUpdate(World&) override { RefreshAll(); }
  void AfterLateUpdate(World&) override { RefreshAll(); }

  void Add(Canvas& canvas);
  void Remove(const Canvas& canvas);
  // Enabled canvases, nested ones included, in the order they were enabled.
  const std::vector<Canvas*>& canvases() const { return canvases_; }

  // Root canvases in drawing order, back to front.
  void RootCanvasesInDrawOrder(std::vector<Canvas*>& out) const;
  // Every drawn graphic, back to front (out is cleared first).
  void GraphicsInDrawOrder(std::vector<Graphic*>& out) const;
  void RefreshAll();

  // World text labels enabled on active objects (the renderer's list; in no
  // particular order).
  void Add(WorldText& label);
  void Remove(const WorldText& label);
  const std::vector<WorldText*>& worldTexts() const { return worldTexts_; }

 private:
  std::vector<WorldText*> worldTexts_;
  std::vector<Canvas*> canvases_;
  mutable std::vector<Canvas*> roots_;  // scratch
};

}  // namespace Platform
