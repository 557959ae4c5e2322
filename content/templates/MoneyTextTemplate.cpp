#include "content/templates/MoneyTextTemplate.hpp"

#include "game/economy/MoneyText.hpp"
#include "platform/camera/Color.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/WorldText.hpp"

namespace Content {

namespace {

// Line height in world units: readable above a tornado seen from 24+ units.
constexpr float kFontSize = 1.5f;
const Platform::Color kGold{1.0f, 0.84f, 0.0f, 1.0f};

}  // namespace

Platform::Template MoneyTextTemplate::Make() {
  return Platform::Template(kName, [](Platform::World& world) -> Platform::GameObject& {
    Platform::GameObject& root = world.CreateGameObject(kName);
    auto& label = root.AddComponent<Platform::WorldText>();
    label.SetText(kInitialText);
    label.SetColor(kGold);
    label.SetFontSize(kFontSize);
    root.AddComponent<MoneyText>().text = label;
    return root;
  });
}

}  // namespace Content
