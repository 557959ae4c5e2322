#pragma once
// UpgradeShortfall: on each upgrade button the player cannot afford, a tag
// with the gold still missing ("NEED 120"), so a greyed button says what it
// waits for. A complete kind ("MAX") and an affordable one show no tag.
//
// It reads the panel's running prices and interactable flags (GameUiActor)
// and the gold (DataManager) after the frame's updates, so a purchase, a
// bill or a new price shows in the same frame; it changes nothing of the
// panel itself.
#include <array>
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"

class GameUiActor;

namespace Platform {
class Text;
}  // namespace Platform

class UpgradeShortfall : public Platform::Component {
 public:
  enum Kind { Power = 0, Width = 1, Income = 2 };

  Platform::Ref<GameUiActor> panel;
  // Per kind: the tag (shown or hidden) and its label.
  std::array<Platform::Ref<Platform::GameObject>, 3> tags;
  std::array<Platform::Ref<Platform::Text>, 3> labels;

  // The gold missing for the kind's price, 0 when it is affordable or
  // complete.
  std::int32_t Missing(Kind kind) const;

  void LateUpdate() override;
};
