#pragma once
// MoneyText: the floating "+{0}$" label shown above the tornado for each
// collection payout. A plain component on the pooled money text object.
#include <cstdint>

#include "platform/core/Component.hpp"
#include "platform/core/Object.hpp"
#include "platform/ui/WorldText.hpp"

class MoneyText : public Platform::Component {
 public:
  Platform::Ref<Platform::WorldText> text;

  void SetText(std::int32_t value);
};
