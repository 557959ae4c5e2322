#include "content/scene/HandBuilder.hpp"

#include "content/scene/MenuStyle.hpp"
#include "content/scene/UiPieces.hpp"
#include "game/ui/FingerActor.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Content {

namespace {

// A hand about a fifth of the screen wide, drawn below and right of the
// point it touches.
const Platform::Vector2 kHandSize{220, 260};
const Platform::Vector2 kFingertip{0.32f, 0.94f};

// The hand drawn from the interface's shapes (there are no sprite pictures):
// the pointing finger up to the fingertip, the curled fingers, the palm and
// the thumb, each in white over a dark rim so it reads over the white
// joystick too. Anchors are shares of the hand's rectangle.
struct Part {
  const char* name;
  const char* shape;
  Platform::Vector2 anchor;
  Platform::Vector2 size;
  float degrees;
};
constexpr Part kParts[] = {
    {"Finger", MenuStyle::kRoundedRect, {0.32f, 0.67f}, {58, 150}, 0},
    {"Knuckle", MenuStyle::kCircle, {0.53f, 0.53f}, {58, 58}, 0},
    {"Knuckle", MenuStyle::kCircle, {0.70f, 0.51f}, {56, 56}, 0},
    {"Knuckle", MenuStyle::kCircle, {0.85f, 0.47f}, {50, 50}, 0},
    {"Palm", MenuStyle::kRoundedRect, {0.58f, 0.28f}, {170, 140}, 0},
    {"Thumb", MenuStyle::kRoundedRect, {0.17f, 0.38f}, {46, 100}, 35},
};
constexpr float kRim = 10;  // units of dark rim around the white
constexpr Platform::Color kRimColour{0.12f, 0.12f, 0.18f, 0.7f};
constexpr Platform::Color kClear{1, 1, 1, 0};

void DrawParts(Platform::World& world, Platform::Transform& hand, float grow,
               const Platform::Color& colour) {
  for (const Part& part : kParts) {
    Platform::RectTransform& rect = UiPieces::Place(
        world, part.name, hand,
        {part.anchor, {0.5f, 0.5f}, {0, 0}, part.size + Platform::Vector2(grow, grow)});
    rect.transform().SetLocalEulerAngles({0, 0, part.degrees});
    UiPieces::AddImage(rect, colour, part.shape);
  }
}

}  // namespace

Game::Actors::FingerActor& HandBuilder::Build(Platform::World& world,
                                              Platform::Transform& handLayer) {
  Platform::RectTransform& root =
      UiPieces::Place(world, "Hand", handLayer, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  auto& actor = root.gameObject().AddComponent<Game::Actors::FingerActor>();

  Platform::RectTransform& image = UiPieces::Place(world, "HandImage", root.transform(),
                                                   {{0, 0}, kFingertip, {0, 0}, kHandSize});
  UiPieces::AddImage(image, kClear, MenuStyle::kHandSprite);
  DrawParts(world, image.transform(), 2 * kRim, kRimColour);
  DrawParts(world, image.transform(), 0, MenuStyle::kText);
  image.transform().SetLocalEulerAngles(actor.initialRotation);
  image.gameObject().SetActive(false);
  actor.finger = image.gameObject();
  actor.fingerRectTransform = image;
  return actor;
}

}  // namespace Content
