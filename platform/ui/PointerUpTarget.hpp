#pragma once
// Implemented by interface components that react when the press that began on
// the object ends, wherever the pointer is then. Called by the PointerDispatcher
// during the UI event phase of the frame, only on components enabled on active
// objects.
#include "platform/ui/PointerEvent.hpp"

namespace Platform {

class PointerUpTarget {
 public:
  virtual void PointerUp(PointerEvent& eventData) = 0;

 protected:
  ~PointerUpTarget() = default;
};

}  // namespace Platform
