/*
 * Turns event types into replay words and back; parsing compares against the words that naming
 * returns, so the spelling lives in one place.
 */
#include "platform/input/InputEvent.hpp"

namespace Platform {

std::string_view InputEventTypeName(InputEventType type) {
  switch (type) {
    case InputEventType::PointerDown:
      return "down";
    case InputEventType::PointerMove:
      return "move";
    case InputEventType::PointerUp:
      return "up";
    case InputEventType::KeyDown:
      return "keydown";
    case InputEventType::KeyUp:
      return "keyup";
  }
  return "move";
}

std::optional<InputEventType> ParseInputEventType(std::string_view word) {
  // A new event type has to join this list too, or its word is not recognised.
  for (auto t : {InputEventType::PointerDown, InputEventType::PointerMove,
                 InputEventType::PointerUp, InputEventType::KeyDown, InputEventType::KeyUp}) {
    if (InputEventTypeName(t) == word) return t;
  }
  return std::nullopt;
}

}  // namespace Platform
