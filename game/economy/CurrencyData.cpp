#include "game/economy/CurrencyData.hpp"

#include "framework/EntityDefinitions.hpp"
#include "game/economy/SaturatingInt.hpp"

namespace Assets::_Game_::Scripts::Entities {

// Gold has no bound of its own, but a 32-bit sum past the limits would be
// undefined; it stops at the limits instead.
using Game::Helpers::SaturatingAdd;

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
