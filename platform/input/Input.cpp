/*
 * Looks the service up anew on each call rather than keeping a reference, so a query is answered
 * by whichever World is current at that moment; no input state is held here.
 */
#include "platform/input/Input.hpp"

#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"

namespace Platform::Input {

namespace {
InputService& Service() {
  return World::Current().Service<InputService>();
}
}  // namespace

bool KeyPressed(Key key) {
  return Service().KeyPressed(key);
}
bool KeyHeld(Key key) {
  return Service().KeyHeld(key);
}
bool KeyReleased(Key key) {
  return Service().KeyReleased(key);
}
bool PointerPressed() {
  return Service().PointerPressed();
}
bool PointerHeld() {
  return Service().PointerHeld();
}
bool PointerReleased() {
  return Service().PointerReleased();
}
Vector2 PointerPosition() {
  return Service().PointerPosition();
}

}  // namespace Platform::Input
