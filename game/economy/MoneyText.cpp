#include "game/economy/MoneyText.hpp"

#include <string>

void MoneyText::SetText(std::int32_t value) {
  if (!text) return;
  // Appended, not "+" + std::string: g++ 12 at -O3 warns falsely (-Wrestrict)
  // on that form.
  std::string label = "+";
  label += std::to_string(value);
  label += "$";
  text->SetText(std::move(label));
}
