#include "game/economy/CurrencyData.hpp"

#include <algorithm>
#include <limits>

#include "framework/EntityDefinitions.hpp"

namespace Assets::_Game_::Scripts::Entities {

namespace {

// Gold has no bound of its own, but a 32-bit sum past the limits would be
// undefined; it stops at the limits instead.
std::int32_t SaturatingAdd(std::int32_t a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void CurrencyData::AddCurrency(std::int32_t amount) {
  Gold = SaturatingAdd(Gold, amount);
  Save();
}

void CurrencyData::SubstractCurrency(std::int32_t amount) {
  Gold = SaturatingAdd(Gold, -static_cast<std::int64_t>(amount));
  Save();
}

}  // namespace Assets::_Game_::Scripts::Entities

// The one instantiation of the record's registry and JSON code.
template class Vantorel::ManagerFramework::Entity<Assets::_Game_::Scripts::Entities::CurrencyData>;
