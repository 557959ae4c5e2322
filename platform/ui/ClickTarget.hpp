#pragma once
// Implemented by interface components that react when a press that began on the
// object ends over it (the object, or a child without a click handler, is under
// the pointer at release). Called by the PointerDispatcher during the UI event phase
// of the frame, only on components enabled on active objects.
#include "platform/ui/PointerEvent.hpp"

namespace Platform {

class ClickTarget {
 public:
  virtual void Click(PointerEvent& eventData) = 0;

 protected:
  ~ClickTarget() = default;
};

}  // namespace Platform
