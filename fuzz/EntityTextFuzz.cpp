// A stored entity record (the JSON text kept in the preference store under
// "__ENTITY(...)#default") read back into its record, as Entity::Load does,
// and the frame-rate configuration read the same way. The first byte picks
// the record; the rest is the stored text.
#include "base/flow/GameBaseConfig.hpp"
#include "base/flow/GameData.hpp"
#include "fuzz/FuzzInput.hpp"
#include "game/economy/CurrencyData.hpp"
#include "game/economy/PlayerData.hpp"

namespace {

template <class Record>
void ReadInto(std::string_view text, Record& record) {
  Platform::JsonSerializer::ReadInto(text, record, "fuzz");
  // A record read back must write again.
  (void)Platform::JsonSerializer::Write(record);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = Fuzz::Text(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      auto record = Vantorel::Entities::GameData::Create();
      ReadInto(text, *record);
      break;
    }
    case 1: {
      auto record = PlayerData::Create();
      ReadInto(text, *record);
      break;
    }
    case 2: {
      auto record = Assets::_Game_::Scripts::Entities::CurrencyData::Create();
      ReadInto(text, *record);
      break;
    }
    default: {
      Config::GameBaseConfig config;
      ReadInto(text, config);
      break;
    }
  }
  return 0;
}
