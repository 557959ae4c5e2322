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

}  // namespace

Game::Actors::FingerActor& HandBuilder::Build(Platform::World& world,
                                              Platform::Transform& handLayer) {
  Platform::RectTransform& root =
      UiPieces::Place(world, "Hand", handLayer, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  auto& actor = root.gameObject().AddComponent<Game::Actors::FingerActor>();

  Platform::RectTransform& image = UiPieces::Place(world, "HandImage", root.transform(),
                                                   {{0, 0}, kFingertip, {0, 0}, kHandSize});
  UiPieces::AddImage(image, MenuStyle::kText, MenuStyle::kHandSprite);
  image.transform().SetLocalEulerAngles(actor.initialRotation);
  image.gameObject().SetActive(false);
  actor.finger = image.gameObject();
  actor.fingerRectTransform = image;
  return actor;
}

}  // namespace Content
