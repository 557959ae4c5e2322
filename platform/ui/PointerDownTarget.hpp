#pragma once
// Implemented by interface components that react when the press begins on the
// object (or on a child of it that has no handler of its own). Called by the
// PointerDispatcher during the UI event phase of the frame, only on components
// enabled on active objects.
#include "platform/ui/PointerEvent.hpp"

namespace Platform {

class PointerDownTarget {
 public:
  virtual void PointerDown(PointerEvent& eventData) = 0;

 protected:
  ~PointerDownTarget() = default;
};

}  // namespace Platform
