#include "content/templates/MoneyTextTemplate.hpp"

#include "game/economy/MoneyText.hpp"
#include "platform/camera/Color.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/WorldText.hpp"

namespace Content {

namespace {

// Line height in world units: large and bright enough to read above a
// tornado seen from 24+ units, against sky, asphalt and fog.
constexpr float kFontSize = 2.2f;
const Platform::Color kGold{1.0f, 0.90f, 0.15f, 1.0f};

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
