/*
 * Turns a stream of directions into one held touch: a press at home, a move when the direction
 * changes enough, and a release where the thumb last was. The pressed flag and last direction
 * carry the gesture from call to call.
 */
#include "app/JoystickDriver.hpp"

#include <cmath>

#include "platform/camera/Screen.hpp"

namespace App {

Platform::Vector2 JoystickDriver::Home() const {
  return {kHomeX * static_cast<float>(Platform::Screen::width()),
          kHomeY * static_cast<float>(Platform::Screen::height())};
}

float JoystickDriver::Reach() const {
  return kReach * static_cast<float>(Platform::Screen::width()) / 1080.0f;
}

void JoystickDriver::Steer(const Platform::Vector2& direction) {
  const float length = glm::length(direction);
  if (length < 1e-4f) {
    Release();
    return;
  }
  const Platform::Vector2 unit = direction / length;
  if (!pressed_) {
    source_->Plan(Platform::InputEvent::PointerDown(Home()));
    // Both vectors have length one, so their dot product is the cosine of the angle between them;
    // a larger cosine means a smaller turn.
    pressed_ = true;
  } else if (glm::dot(unit, last_) > std::cos(kSteadyAngle)) {
    return;  // the stick already points there; a held thumb keeps steering
  }
  source_->Plan(Platform::InputEvent::PointerMove(Home() + unit * Reach()));
  last_ = unit;
}

void JoystickDriver::Release() {
  if (!pressed_) return;
  source_->Plan(Platform::InputEvent::PointerUp(Home() + last_ * Reach()));
  pressed_ = false;
  last_ = {0, 0};
}

}  // namespace App
