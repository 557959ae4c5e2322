// The tuning record (content/data/settings/GameSettings.json) from any bytes.
#include "content/settings/GameSettingsFile.hpp"
#include "fuzz/FuzzInput.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Content::ContentReport report;
  Content::ContentReader reader(std::string(Content::GameSettingsFile::FileName), report);
  const GameSettings settings = Content::GameSettingsFile::Parse(Fuzz::Text(data, size), reader);
  report.Finish();
  Fuzz::ExpectNoEscapedException(reader);
  // The reader's promise: no negative level, cost or increment, and a
  // finishing share in (0, 1].
  if (settings.PowerBase < 0 || settings.PowerMaxLevel < 0 || settings.IncomeUpgradeBaseCost < 0 ||
      !(settings.GameFinishPercentage > 0 && settings.GameFinishPercentage <= 1)) {
    __builtin_trap();
  }
  return 0;
}
