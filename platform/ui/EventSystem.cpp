/*
 * Turns the frame's pointer input into down, drag, up and click callbacks on interface objects.
 * BeforeUpdate reads the input events in order; a press is resolved by a raycast to a press object
 * and a drag object, which stay the targets until release wherever the pointer goes. One data_
 * record carries the state of the press through all its callbacks. The raycast reads the
 * registry's drawing order backwards, so the frontmost graphic comes first.
 */
#include "platform/ui/EventSystem.hpp"

#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasRegistry.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/IDragHandler.hpp"
#include "platform/ui/IPointerClickHandler.hpp"
#include "platform/ui/IPointerDownHandler.hpp"
#include "platform/ui/IPointerUpHandler.hpp"

namespace Platform {

EventSystem& EventSystem::Of(World& world) {
  return world.Service<EventSystem>();
}

EventSystem::EventSystem(World& world) {
  InputService::Of(world);
}

void EventSystem::RaycastAll(World& world, const Vector2& screenPoint,
                             std::vector<RaycastResult>& out) {
  out.clear();
  CanvasRegistry::Of(world).GraphicsInDrawOrder(graphics_);
  // Runs from the front of the drawing order to the back. Testing before the decrement keeps the
  // unsigned index from wrapping when the list is empty.
  for (size_t i = graphics_.size(); i-- > 0;) {
    Graphic* g = graphics_[i];
    if (!g->raycastTarget()) continue;
    Canvas* canvas = g->canvas();
    if (!canvas) continue;
    Canvas& root = canvas->rootCanvas();
    Camera* camera = root.eventCamera();
    // A world-space canvas with no camera to see it through cannot be hit.
    if (!camera && root.renderMode() == RenderMode::WorldSpace) continue;
    if (!g->Raycast(screenPoint, camera)) continue;
    // The index is the graphic's place in the drawing order, so a larger one lies nearer the
    // front.
    out.push_back({g, &g->gameObject(), &root, camera, static_cast<int>(i)});
  }
}

RaycastResult EventSystem::Raycast(World& world, const Vector2& screenPoint) {
  RaycastAll(world, screenPoint, hits_);
  return hits_.empty() ? RaycastResult{} : hits_.front();
}

template <class Handler, class Call>
void EventSystem::Execute(World& world, GameObject* target, const char* callback, Call call) {
  if (!target) return;
  // Gather first: a handler may add or remove components.
  receivers_.clear();
  for (const auto& c : target->components()) {
    if (dynamic_cast<Handler*>(c.get())) receivers_.emplace_back(c.get());
  }
  for (const Ref<Component>& r : receivers_) {
    Component* c = r.Get();
    // Checked just before each call, because an earlier handler in this loop may have destroyed or
    // disabled a later receiver.
    if (!c || !c->isActiveAndEnabled()) continue;
    world.Guard(c, callback, [&] { call(*dynamic_cast<Handler*>(c)); });
  }
}

void EventSystem::BeforeUpdate(World& world) {
  for (const InputEvent& e : InputService::Of(world).pointerEvents()) {
    switch (e.type) {
      case InputEventType::PointerDown:
        // Movement still pending belongs to the previous press and must be delivered before Down
        // resets data_.
        FlushDrag(world);
        Down(world, e.position);
        break;
      case InputEventType::PointerMove:
        if (pressed_) {
          pendingPosition_ = e.position;
          // Moves are merged: from (0, 0), moves to (10, 0) and (25, 0) give one drag with delta
          // (25, 0). A pointer that comes back to the last reported position leaves nothing to
          // deliver.
          dragPending_ = pendingPosition_ != lastPosition_;
        }
        break;
      case InputEventType::PointerUp:
        // Handlers thus see the last drag before the up, and the up's delta starts from that
        // drag's position.
        FlushDrag(world);
        Up(world, e.position);
        break;
      default:
        break;
    }
  }
  FlushDrag(world);
}

void EventSystem::Down(World& world, const Vector2& position) {
  const RaycastResult hit = Raycast(world, position);
  GameObject* press = GetEventHandler<IPointerDownHandler>(hit.gameObject);
  const bool takesDown = press != nullptr;
  // An object that only handles clicks still becomes the press object, so that Up can match it,
  // but it gets no down callback.
  if (!press) press = GetEventHandler<IPointerClickHandler>(hit.gameObject);
  GameObject* drag = GetEventHandler<IDragHandler>(hit.gameObject);

  data_ = PointerEventData{};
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
    Execute<IPointerDownHandler>(world, press, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  }
}

void EventSystem::FlushDrag(World& world) {
  if (!dragPending_) return;
  dragPending_ = false;
  data_.delta = pendingPosition_ - lastPosition_;
  // Position and lastPosition_ advance even when there is no drag object, so the delta at release
  // stays correct.
  data_.position = pendingPosition_;
  data_.dragging = true;
  lastPosition_ = pendingPosition_;
  // Read again from the references, so an object destroyed since the press shows up as null in the
  // event.
  data_.pointerPress = press_.Get();
  data_.pointerDrag = drag_.Get();
  Execute<IDragHandler>(world, drag_.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Up(World& world, const Vector2& position) {
  const RaycastResult hit = Raycast(world, position);
  data_.delta = position - lastPosition_;
  data_.position = position;
  data_.pointerCurrentRaycast = hit;
  data_.pointerPress = press_.Get();
  data_.pointerDrag = drag_.Get();
  pressed_ = false;
  lastPosition_ = position;

  // Goes to the object that took the press, not to the one under the pointer now. A release
  // without a press has no target and calls nothing.
  Execute<IPointerUpHandler>(world, press_.Get(), "OnPointerUp",
                             [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  // Looked up after the up handlers ran: one that hides the object also
  // cancels its click.
  GameObject* press = press_.Get();
  // A click needs the click handler found at the release point to be the press object itself;
  // sliding onto another button before letting go clicks neither.
  if (press && GetEventHandler<IPointerClickHandler>(hit.gameObject) == press) {
    Execute<IPointerClickHandler>(world, press, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  }
  press_ = nullptr;
  drag_ = nullptr;
  data_.dragging = false;
}

}  // namespace Platform
