#pragma once
// Implemented by interface components that react when a press that began on the
// object ends over it (the object, or a child without a click handler, is under
// the pointer at release). Called by the EventSystem during the UI event phase
// of the frame, only on components enabled on active objects.
#include "platform/ui/PointerEventData.hpp"

namespace Platform {

class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

}  // namespace Platform
