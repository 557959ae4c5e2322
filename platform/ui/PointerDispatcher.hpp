#pragma once
// PointerDispatcher: delivers the primary pointer to the interface.
//
// In every frame, before the update callbacks (BeforeUpdate), it replays the
// frame's pointer events from the InputService in order:
//
//   down  the topmost graphic under the pointer that takes raycasts is hit
//         (drawing order, see CanvasRegistry). The press goes to the nearest
//         object, from the hit one up through its parents, with an
//         PointerDownTarget (else with an ClickTarget); the drags
//         to the nearest with an DragTarget. Found before any handler runs.
//   move  while pressed, one Drag per frame in which the pointer moved,
//         with the latest position, to the drag object, wherever the pointer
//         is now (moves of one frame are merged; a release or a new press
//         in the frame sends the pending drag first).
//   up    PointerUp to the press object; then Click to it when the
//         nearest click handler above the graphic under the pointer now is
//         that same object.
//
// Each handler is called on every component of the object implementing it
// that is enabled on an active object (checked just before each call), so an
// object hidden or destroyed during a press hears nothing more. A handler
// that throws is logged and the others still run. pointerCurrentRaycast is
// taken at the press and at the release (drags keep the press's), so a drag
// costs no hit test.
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/WorldService.hpp"
#include "platform/ui/PointerEvent.hpp"
#include "platform/ui/PointerHit.hpp"

namespace Platform {

class Graphic;
class World;

class PointerDispatcher final : public WorldService {
 public:
  static PointerDispatcher& Of(World& world);
  // Makes sure the InputService it reads exists from the next frame on.
  explicit PointerDispatcher(World& world);

  // After the CanvasRegistry has laid the canvases out for this frame.
  int ServiceOrder() const override { return 110; }
  void BeforeUpdate(World& world) override;

  // Graphics that take raycasts under the screen point, topmost first.
  void RaycastAll(World& world, const Vector2& screenPoint, std::vector<PointerHit>& out);
  // The topmost one, or an invalid result.
  PointerHit Raycast(World& world, const Vector2& screenPoint);
  // A press is held and these objects took it (null when none, or destroyed).
  bool isPressed() const { return pressed_; }
  GameObject* pressedObject() const { return press_.Get(); }
  GameObject* dragObject() const { return drag_.Get(); }

  // The nearest object from `start` up through its parents with a component
  // implementing Handler that is enabled on an active object; null for none.
  template <class Handler>
  static GameObject* GetEventHandler(GameObject* start);

 private:
  template <class Handler, class Call>
  void Execute(World& world, GameObject* target, const char* callback, Call call);
  void Down(World& world, const Vector2& position);
  void Up(World& world, const Vector2& position);
  void FlushDrag(World& world);

  PointerEvent data_;
  Ref<GameObject> press_;
  Ref<GameObject> drag_;
  bool pressed_ = false;
  bool dragPending_ = false;
  Vector2 lastPosition_{0, 0};     // as last delivered to the press
  Vector2 pendingPosition_{0, 0};  // latest move not yet delivered
  // Scratch lists, kept for their capacity.
  std::vector<Graphic*> graphics_;
  std::vector<PointerHit> hits_;
  std::vector<Ref<Component>> receivers_;
};

template <class Handler>
GameObject* PointerDispatcher::GetEventHandler(GameObject* start) {
  for (GameObject* o = start; o;) {
    for (const auto& c : o->components()) {
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return o;
    }
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace Platform
