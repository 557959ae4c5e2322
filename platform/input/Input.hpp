#pragma once
// Game code reads input through these functions, as it reads Time: they ask
// the InputService of the current World (made on first use).
//
//   if (Input::GetKeyDown(KeyCode::B)) ...
//   if (Input::GetMouseButtonDown(0)) ... Input::mousePosition() ...
//
// "Down" and "Up" are true only in the frame of the transition; GetKey and
// GetMouseButton while held. Positions are screen pixels, origin bottom-left.
#include "platform/core/Math.hpp"
#include "platform/input/KeyCode.hpp"

namespace Platform::Input {

bool GetKeyDown(KeyCode key);
bool GetKey(KeyCode key);
bool GetKeyUp(KeyCode key);
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
Vector2 mousePosition();

}  // namespace Platform::Input
