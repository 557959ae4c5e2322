#include "game/economy/MoneyText.hpp"

#include <string>

void MoneyText::SetText(std::int32_t value) {
  if (text) text->SetText("+" + std::to_string(value) + "$");
}
