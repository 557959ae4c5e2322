#pragma once
// Implemented by interface components that react when the press begins on the
// object (or on a child of it that has no handler of its own). Called by the
// EventSystem during the UI event phase of the frame, only on components
// enabled on active objects.
#include "platform/ui/PointerEventData.hpp"

namespace Platform {

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

}  // namespace Platform
