#pragma once
// CurrencyData: the player's gold, persisted as
//   "__ENTITY(CurrencyData)#default" = {"Gold":250}
// The key, the member name and the namespace are kept as they stand: stored
// progress is found by them.
// A new player starts with 100. Gold is signed and unbounded here: keeping it
// from going negative is the buyer's check (the upgrade panel only offers
// what the gold covers).
#include <cstdint>

#include "framework/Entity.hpp"
#include "platform/storage/JsonFields.hpp"

namespace Assets::_Game_::Scripts::Entities {

class CurrencyData : public Vantorel::ManagerFramework::Entity<CurrencyData> {
 public:
  std::int32_t Gold = 100;

  CYCLONE_JSON_FIELDS(CurrencyData, Gold)

  // Gold += amount, then save.
  void AddCurrency(std::int32_t amount);
  // Gold -= amount, then save.
  // "Substract" is the spelling every caller uses: kept as it stands.
  void SubstractCurrency(std::int32_t amount);

 protected:
  bool Init() override { return true; }
};

}  // namespace Assets::_Game_::Scripts::Entities

// Compiled once, in CurrencyData.cpp.
extern template class Vantorel::ManagerFramework::Entity<
    Assets::_Game_::Scripts::Entities::CurrencyData>;
