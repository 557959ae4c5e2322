/*
 * Creates the overlay canvas, marks it to survive scene changes and hangs three full-size layers
 * under it, whose references the other builders use as parents. The layers' creation order is
 * their draw and hit order, so swapping two PlaceLayer calls changes which layer takes a press
 * first.
 */
#include "content/scene/InterfaceCanvas.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Content {

namespace {

// A layer stretched over the whole canvas.
Platform::Transform& PlaceLayer(Platform::World& world, const char* name,
                                Platform::Transform& parent) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  Platform::RectTransform& rect = Platform::RectTransform::Of(object);
  // Anchors at opposite corners with a zero size delta make the rect equal to its parent, so a
  // layer follows the canvas when the window changes shape.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition({0, 0});
  return object.transform();
}

}  // namespace

InterfaceCanvas InterfaceCanvas::Build(Platform::World& world) {
  Platform::GameObject& object = world.CreateGameObject("Canvas");
  world.KeepAcrossScenes(object);
  Platform::Canvas& canvas = object.AddComponent<Platform::Canvas>();
  canvas.SetRenderMode(Platform::RenderMode::ScreenSpaceOverlay);
  canvas.SetReferenceSize({kReferenceWidth, kReferenceHeight});
  canvas.SetFitSize({kReferenceWidth, kLeastHeight});

  InterfaceCanvas built;
  built.canvas = canvas;
  built.joystickLayer = PlaceLayer(world, "JoystickLayer", object.transform());
  built.menuLayer = PlaceLayer(world, "MenuLayer", object.transform());
  built.handLayer = PlaceLayer(world, "HandLayer", object.transform());
  return built;
}

}  // namespace Content
