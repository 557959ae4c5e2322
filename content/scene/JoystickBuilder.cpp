/*
 * Assembles the steering joystick from an invisible touch area and two nested circles, then hands
 * both circles to the VariableJoystick on the touch area's object. Neither circle is a raycast
 * target, so a press on their pixels still lands on that object. The handle is a child of the
 * background and moves along with it.
 */
#include "content/scene/JoystickBuilder.hpp"

#include "game/input/VariableJoystick.hpp"
#include "platform/camera/Color.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Content {

namespace {

Platform::RectTransform& Circle(Platform::World& world, const char* name,
                                Platform::Transform& parent, float size,
                                const Platform::Color& colour) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  Platform::RectTransform& rect = Platform::RectTransform::Of(object);
  // The size delta is the circle's real size only while both anchors coincide, so a caller that
  // moves the anchors must keep them at one point, as Build does for the background.
  rect.SetSizeDelta({size, size});
  auto& image = object.AddComponent<Platform::Image>();
  image.SetSprite("Circle");
  image.SetColor(colour);
  // The touch area under it takes the pointer.
  image.SetRaycastTarget(false);
  return rect;
}

}  // namespace

VariableJoystick& JoystickBuilder::Build(Platform::World& world, const InterfaceCanvas& ui) {
  Platform::GameObject& object = world.CreateGameObject("Joystick", ui.joystickLayer.Get());
  Platform::RectTransform& area = Platform::RectTransform::Of(object);
  // The top anchor is a fraction of the layer's height, so the area scales with the canvas: 1056
  // units on a 1920-unit canvas, 792 on a 1440-unit one.
  area.SetAnchors({0, 0}, {1, kTouchAreaTop});
  area.SetPivot({0.5f, 0.5f});
  area.SetSizeDelta({0, 0});
  area.SetAnchoredPosition({0, 0});
  // Invisible, but it takes the press.
  object.AddComponent<Platform::Image>().SetColor(Platform::Color::clear());

  Platform::RectTransform& background =
      Circle(world, "Background", object.transform(), kBackgroundSize, {1, 1, 1, 0.35f});
  // Anchored at the touch area's lower left, where the floating placement
  // measures from.
  background.SetAnchors({0, 0}, {0, 0});
  background.SetAnchoredPosition({kBackgroundSize, kBackgroundSize});
  Platform::RectTransform& handle =
      Circle(world, "Handle", background.transform(), kHandleSize, {1, 1, 1, 0.8f});

  auto& joystick = object.AddComponent<VariableJoystick>();
  joystick.background = background;
  joystick.handle = handle;
  joystick.joystickType = JoystickType::Floating;
  return joystick;
}

}  // namespace Content
