#pragma once
// Game code reads input through these functions, as it reads Time: they ask
// the InputService of the current World (made on first use).
//
//   if (Input::KeyPressed(Key::B)) ...
//   if (Input::PointerPressed()) ... Input::PointerPosition() ...
//
// "Pressed" and "Released" are true only in the frame of the transition; KeyHeld and
// PointerHeld while held. Positions are screen pixels, origin bottom-left.
#include "platform/core/Math.hpp"
#include "platform/input/Key.hpp"

namespace Platform::Input {

bool KeyPressed(Key key);
bool KeyHeld(Key key);
bool KeyReleased(Key key);
bool PointerPressed();
bool PointerHeld();
bool PointerReleased();
Vector2 PointerPosition();

}  // namespace Platform::Input
