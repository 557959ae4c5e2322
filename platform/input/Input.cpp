#include "platform/input/Input.hpp"

#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"

namespace Platform::Input {

namespace {
InputService& Service() {
  return World::Current().Service<InputService>();
}
}  // namespace

bool GetKeyDown(KeyCode key) {
  return Service().GetKeyDown(key);
}
bool GetKey(KeyCode key) {
  return Service().GetKey(key);
}
bool GetKeyUp(KeyCode key) {
  return Service().GetKeyUp(key);
}
bool GetMouseButtonDown(int button) {
  return Service().GetMouseButtonDown(button);
}
bool GetMouseButton(int button) {
  return Service().GetMouseButton(button);
}
bool GetMouseButtonUp(int button) {
  return Service().GetMouseButtonUp(button);
}
Vector2 mousePosition() {
  return Service().mousePosition();
}

}  // namespace Platform::Input
