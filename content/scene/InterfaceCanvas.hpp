#pragma once
// The interface canvas: one screen-space overlay in the permanent scene,
// laid out for a 1080 x 1920 portrait screen and scaled to the window so
// that at least 1080 x 1440 units fit on any shape (see kLeastHeight).
//
// Its children are layers that fill the screen, drawn and hit in this order
// (later layers on top, so they take the pointer first):
//   "JoystickLayer"  the steering joystick's touch area (the lower screen);
//   "MenuLayer"      menus, header, HUD and the upgrade panel: a button
//                    there wins over the joystick under it;
//   "HandLayer"      the pointer hand, above everything, never hit.
// Builders of the joystick, the menus and the hand add their objects under
// the matching layer.
#include "platform/core/Object.hpp"

namespace Platform {
class Canvas;
class Transform;
class World;
}  // namespace Platform

namespace Content {

struct InterfaceCanvas {
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  // The height the layout needs at least: the header and progress bar (the
  // top 300 units), the upgrade panel (the lowest 310), the result screens'
  // title, figures and button, and room for the city between them. On a
  // screen wider than 3:4 (landscape, square) the canvas keeps this height
  // and grows wider, so the interface scales by the height there and covers
  // less of the play area than on a phone; on a phone it scales by the width.
  static constexpr float kLeastHeight = 1440;

  Platform::Ref<Platform::Canvas> canvas;
  Platform::Ref<Platform::Transform> joystickLayer;
  Platform::Ref<Platform::Transform> menuLayer;
  Platform::Ref<Platform::Transform> handLayer;

  // Builds the canvas and its layers; it survives scene changes.
  static InterfaceCanvas Build(Platform::World& world);
};

}  // namespace Content
