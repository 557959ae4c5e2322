#pragma once
// One change of the input devices, as a source reports it: the primary
// pointer (left mouse button or first touch) going down, moving or coming up
// at a screen position, or a key going down or up.
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y up, whatever the source (SDL's top-left window points are converted by
// SdlInputSource).
#include <optional>
#include <string_view>

#include "platform/core/Math.hpp"
#include "platform/input/Key.hpp"

namespace Platform {

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };

struct InputEvent {
  InputEventType type = InputEventType::PointerMove;
  Vector2 position{0, 0};  // pointer events: screen pixels, bottom-left origin
  Key key = Key::None;     // key events

  static InputEvent PointerDown(Vector2 p) { return {InputEventType::PointerDown, p, Key::None}; }
  static InputEvent PointerMove(Vector2 p) { return {InputEventType::PointerMove, p, Key::None}; }
  static InputEvent PointerUp(Vector2 p) { return {InputEventType::PointerUp, p, Key::None}; }
  static InputEvent KeyDown(Key k) { return {InputEventType::KeyDown, {0, 0}, k}; }
  static InputEvent KeyUp(Key k) { return {InputEventType::KeyUp, {0, 0}, k}; }

  bool isPointer() const {
    return type == InputEventType::PointerDown || type == InputEventType::PointerMove ||
           type == InputEventType::PointerUp;
  }
  bool operator==(const InputEvent&) const = default;
};

// "down", "move", "up", "keydown", "keyup": the words of the replay format.
std::string_view InputEventTypeName(InputEventType type);
std::optional<InputEventType> ParseInputEventType(std::string_view word);

}  // namespace Platform
