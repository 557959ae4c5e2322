/*
 * Finds the interface object under the pointer and tells it about presses, drags, releases and
 * clicks. Each frame BeforeUpdate replays the queued input: Down picks the targets and stores them
 * in press_ and drag_, moves are collected until FlushDrag reports them, and Up ends the press and
 * decides on a click. Targets are held as references that can go null, so game code may destroy
 * them in mid-press. Handlers are found on the hit object through GetEventHandler and called
 * through Execute.
 */
#include "platform/ui/PointerDispatcher.hpp"

#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasRegistry.hpp"
#include "platform/ui/ClickTarget.hpp"
#include "platform/ui/DragTarget.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerDownTarget.hpp"
#include "platform/ui/PointerUpTarget.hpp"

namespace Platform {

PointerDispatcher& PointerDispatcher::Of(World& world) {
  return world.Service<PointerDispatcher>();
}

PointerDispatcher::PointerDispatcher(World& world) {
  InputService::Of(world);
}

void PointerDispatcher::RaycastAll(World& world, const Vector2& screenPoint,
                                   std::vector<PointerHit>& out) {
  out.clear();
  CanvasRegistry::Of(world).GraphicsInDrawOrder(graphics_);
  // Later entries are drawn on top, so counting down yields the frontmost hit first, which Raycast
  // relies on.
  for (size_t i = graphics_.size(); i-- > 0;) {
    Graphic* g = graphics_[i];
    if (!g->raycastTarget()) continue;
    Canvas* canvas = g->canvas();
    if (!canvas) continue;
    Canvas& root = canvas->rootCanvas();
    // Comes from the root, so a graphic in a nested canvas is tested through the same camera its
    // root is laid out for. Null is valid for an overlay.
    Camera* camera = root.eventCamera();
    // A world-space canvas with no camera to see it through cannot be hit.
    if (!camera && root.renderMode() == RenderMode::WorldSpace) continue;
    if (!g->Raycast(screenPoint, camera)) continue;
    out.push_back({g, &g->gameObject(), &root, camera, static_cast<int>(i)});
  }
}

PointerHit PointerDispatcher::Raycast(World& world, const Vector2& screenPoint) {
  RaycastAll(world, screenPoint, hits_);
  // No hit gives an empty PointerHit; Down then finds no targets, yet the press is still tracked
  // until release.
  return hits_.empty() ? PointerHit{} : hits_.front();
}

template <class Handler, class Call>
void PointerDispatcher::Execute(World& world, GameObject* target, const char* callback, Call call) {
  if (!target) return;
  // Gather first: a handler may add or remove components.
  receivers_.clear();
  // The components of the target alone are examined; the climb to a parent has already happened
  // when the target was chosen.
  for (const auto& c : target->components()) {
    if (dynamic_cast<Handler*>(c.get())) receivers_.emplace_back(c.get());
  }
  for (const Ref<Component>& r : receivers_) {
    Component* c = r.Get();
    // A receiver gathered above may be gone or switched off by the time its turn comes.
    if (!c || !c->isActiveAndEnabled()) continue;
    world.Guard(c, callback, [&] { call(*dynamic_cast<Handler*>(c)); });
  }
}

void PointerDispatcher::BeforeUpdate(World& world) {
  for (const InputEvent& e : InputService::Of(world).pointerEvents()) {
    switch (e.type) {
      case InputEventType::PointerDown:
        // Closes the earlier drag first, since Down overwrites the position and targets that drag
        // needs.
        FlushDrag(world);
        Down(world, e.position);
        break;
      case InputEventType::PointerMove:
        // Moves without a press are ignored, so hovering calls no handler.
        if (pressed_) {
          pendingPosition_ = e.position;
          dragPending_ = pendingPosition_ != lastPosition_;
        }
        break;
      case InputEventType::PointerUp:
        FlushDrag(world);
        Up(world, e.position);
        break;
      default:
        break;
    }
  }
  // Delivers the movement left after the last event, so a held pointer that moved gets its drag in
  // this frame and not the next.
  FlushDrag(world);
}

void PointerDispatcher::Down(World& world, const Vector2& position) {
  const PointerHit hit = Raycast(world, position);
  GameObject* press = GetEventHandler<PointerDownTarget>(hit.gameObject);
  const bool takesDown = press != nullptr;
  // Down targets take precedence over click targets. The choice is remembered in takesDown,
  // because a click target reached by this fallback must not receive PointerDown.
  if (!press) press = GetEventHandler<ClickTarget>(hit.gameObject);
  // Looked up separately from the press object, so a button inside a draggable panel can take the
  // press while the panel takes the drag.
  GameObject* drag = GetEventHandler<DragTarget>(hit.gameObject);

  data_ = PointerEvent{};
  data_.position = position;
  data_.pressPosition = position;
  data_.pressEventCamera = hit.eventCamera;
  data_.pointerCurrentRaycast = hit;
  data_.pointerPressRaycast = hit;
  data_.pointerPress = press;
  data_.pointerDrag = drag;
  press_ = press;
  drag_ = drag;
  pressed_ = true;
  dragPending_ = false;
  lastPosition_ = position;
  if (takesDown) {
    Execute<PointerDownTarget>(world, press, "PointerDown",
                               [&](PointerDownTarget& h) { h.PointerDown(data_); });
  }
}

void PointerDispatcher::FlushDrag(World& world) {
  if (!dragPending_) return;
  // Cleared before the handlers run, so the same movement is reported once.
  dragPending_ = false;
  data_.delta = pendingPosition_ - lastPosition_;
  data_.position = pendingPosition_;
  data_.dragging = true;
  lastPosition_ = pendingPosition_;
  data_.pointerPress = press_.Get();
  data_.pointerDrag = drag_.Get();
  Execute<DragTarget>(world, drag_.Get(), "Drag", [&](DragTarget& h) { h.Drag(data_); });
}

void PointerDispatcher::Up(World& world, const Vector2& position) {
  const PointerHit hit = Raycast(world, position);
  // Measured from the last reported position: after a drag to (25, 0), a release at (30, 0) has
  // delta (5, 0).
  data_.delta = position - lastPosition_;
  data_.position = position;
  data_.pointerCurrentRaycast = hit;
  data_.pointerPress = press_.Get();
  data_.pointerDrag = drag_.Get();
  // The press is already over when the up and click handlers run, though data_ still names its
  // targets for them.
  pressed_ = false;
  lastPosition_ = position;

  Execute<PointerUpTarget>(world, press_.Get(), "PointerUp",
                           [&](PointerUpTarget& h) { h.PointerUp(data_); });
  // Looked up after the up handlers ran: one that hides the object also
  // cancels its click.
  GameObject* press = press_.Get();
  // Releasing over a child without a click target still counts, since the lookup then leads to the
  // same object. A press object destroyed by an up handler reads as null and gets no click.
  if (press && GetEventHandler<ClickTarget>(hit.gameObject) == press) {
    Execute<ClickTarget>(world, press, "Click", [&](ClickTarget& h) { h.Click(data_); });
  }
  // Dropping both targets keeps a stray release from calling them again. The rest of data_ stays
  // until the next Down resets it.
  press_ = nullptr;
  drag_ = nullptr;
  data_.dragging = false;
}

}  // namespace Platform
