#pragma once
// Implemented by interface components that follow the pointer while a press
// that began on them (or on a child without a drag handler) is held: called
// once in every frame in which the pointer moved, with the latest position
// and the movement since the previous call, even when the pointer has left
// the object. Called by the PointerDispatcher during the UI event phase of the
// frame, only on components enabled on active objects.
#include "platform/ui/PointerEvent.hpp"

namespace Platform {

class DragTarget {
 public:
  virtual void Drag(PointerEvent& eventData) = 0;

 protected:
  ~DragTarget() = default;
};

}  // namespace Platform
