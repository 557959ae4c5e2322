/*
 * Builds interface objects in two steps: a layout function creates a child of the given parent and
 * sets its rectangle, then a component function puts an image or text on that same object. The
 * button and label makers chain these steps. Nothing is remembered between calls, and what comes
 * back is a reference to the piece just made, so a caller can go on adjusting it.
 */
#include "content/scene/UiPieces.hpp"

#include "game/audio/ButtonSound.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Content {

Platform::RectTransform& UiPieces::Fill(Platform::World& world, const std::string& name,
                                        Platform::Transform& parent, float inset) {
  // With the anchors on opposite corners the size delta is added to the parent's size, so it has
  // to be negative to shrink the rectangle. An inset of 10 gives -20 per axis, and the centred
  // pivot splits that into 10 on each side.
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  Platform::RectTransform& rect = Platform::RectTransform::Of(object);
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta({-2 * inset, -2 * inset});
  rect.SetAnchoredPosition({0, 0});
  return rect;
}

Platform::RectTransform& UiPieces::Place(Platform::World& world, const std::string& name,
                                         Platform::Transform& parent, const Box& box) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  Platform::RectTransform& rect = Platform::RectTransform::Of(object);
  // Both anchors are the same point, so the rectangle does not stretch with its parent and
  // box.size is its actual size.
  rect.SetAnchors(box.anchor, box.anchor);
  rect.SetPivot(box.pivot);
  rect.SetSizeDelta(box.size);
  rect.SetAnchoredPosition(box.position);
  return rect;
}

Platform::RectTransform& UiPieces::Strip(Platform::World& world, const std::string& name,
                                         Platform::Transform& parent, float edge, float offset,
                                         float height) {
  Platform::GameObject& object = world.CreateGameObject(name, &parent);
  Platform::RectTransform& rect = Platform::RectTransform::Of(object);
  rect.SetAnchors({0, edge}, {1, edge});
  // The pivot lies on the same edge as the anchors, so the strip grows inwards from it. With edge
  // 1, offset -20 and height 100 it covers the band from 20 to 120 units below the parent's top.
  rect.SetPivot({0.5f, edge});
  rect.SetSizeDelta({0, height});
  rect.SetAnchoredPosition({0, offset});
  return rect;
}

Platform::Image& UiPieces::AddImage(Platform::RectTransform& rect, const Platform::Color& color,
                                    const std::string& sprite) {
  auto& image = rect.gameObject().AddComponent<Platform::Image>();
  image.SetColor(color);
  image.SetSprite(sprite);
  image.SetRaycastTarget(false);
  return image;
}

Platform::Text& UiPieces::AddText(Platform::RectTransform& rect, const std::string& text,
                                  int fontSize, const Platform::Color& color,
                                  Platform::TextAlignment alignment) {
  auto& label = rect.gameObject().AddComponent<Platform::Text>();
  label.SetText(text);
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetAlignment(alignment);
  label.SetRaycastTarget(false);
  return label;
}

Platform::Button& UiPieces::MakeButton(Platform::World& world, const std::string& name,
                                       Platform::Transform& parent, const Box& box,
                                       const Platform::Color& color, const std::string& sprite,
                                       const std::string& caption, int fontSize) {
  Platform::RectTransform& rect = Place(world, name, parent, box);
  // AddImage turns pointer hits off, so they are turned on again here; without that, a touch would
  // pass through the button.
  AddImage(rect, color, sprite).SetRaycastTarget(true);
  if (!caption.empty()) {
    // The caption is a child that covers the whole button. AddText leaves it out of pointer hits,
    // so a touch on the words still lands on the button's image.
    AddText(Fill(world, "Caption", rect.transform()), caption, fontSize, Platform::Color::white(),
            Platform::TextAlignment::MiddleCenter);
  }
  // Every button is heard: its click, or a "no" while it cannot be used.
  rect.gameObject().AddComponent<Game::Audio::ButtonSound>();
  return rect.gameObject().AddComponent<Platform::Button>();
}

Platform::Text& UiPieces::MakeLabel(Platform::World& world, const std::string& name,
                                    Platform::Transform& parent, const Box& box,
                                    const std::string& text, int fontSize,
                                    const Platform::Color& color,
                                    Platform::TextAlignment alignment) {
  return AddText(Place(world, name, parent, box), text, fontSize, color, alignment);
}

}  // namespace Content
