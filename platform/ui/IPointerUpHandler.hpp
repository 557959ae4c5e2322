#pragma once
// Implemented by interface components that react when the press that began on
// the object ends, wherever the pointer is then. Called by the EventSystem
// during the UI event phase of the frame, only on components enabled on active
// objects.
#include "platform/ui/PointerEventData.hpp"

namespace Platform {

class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

}  // namespace Platform
