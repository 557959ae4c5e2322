/*
 * Turns the settings text into a GameSettings by starting from a complete set of defaults and
 * overwriting one field at a time. A bad member therefore costs only its own value, while text
 * that cannot be loaded or parsed costs the whole record. Load fetches the text and hands it to
 * Parse, which runs Read under the reader's guard. Problems go to the report behind the reader,
 * and callers get a filled record either way.
 */
#include "content/settings/GameSettingsFile.hpp"

#include <string>

#include "content/loading/ContentFile.hpp"

namespace Content {

namespace {

constexpr auto Show = &ContentReader::Show;

using Node = ContentReader::Node;

// Reads a field that may not be negative (levels, costs, increments).
template <class T>
void ReadNonNegative(ContentReader& reader, const Node& root, const char* key, T& field) {
  // Read writes straight into the field, so the default has to be saved first. If the file gives
  // -2 for WidthBase, the field briefly holds -2, the report says "number -2" and "using 3", and
  // the field goes back to 3. Zero is accepted.
  const T before = field;
  if (!reader.Read(root, key, field, ContentReader::Required)) return;
  if (field >= 0) return;
  std::string found;
  std::string instead;
  // The test is for exactly float; any other type, double included, takes the std::to_string
  // branch.
  if constexpr (std::is_same_v<T, float>) {
    found = "number " + Show(field);
    instead = "using " + Show(before);
  } else {
    found = "number " + std::to_string(field);
    instead = "using " + std::to_string(before);
  }
  reader.Invalid(ContentReader::MemberPath(root.path, key), "a value of at least 0", found,
                 instead);
  field = before;
}

}  // namespace

// Also the starting point of Read, so a new setting needs a value here as well as its name in the
// ExpectOnly list and a read of its own.
GameSettings GameSettingsFile::Fallback() {
  GameSettings s;
  s.PowerBase = 10;
  s.WidthBase = 3;
  s.PowerMaxLevel = 10;
  s.WidthMaxLevel = 10;
  s.IncomeMaxLevel = 10;
  s.PowerIncreaseByLevel = 10;
  s.WidthIncreaseByLevel = 1;
  s.IncomeIncreaseByLevel = 10;
  s.PowerUpgradeCostByLevel = 100;
  s.WidthUpgradeCostByLevel = 60;
  s.IncomeUpgradeCostByLevel = 80;
  s.PowerUpgradeBaseCost = 150;
  s.WidthUpgradeBaseCost = 100;
  s.IncomeUpgradeBaseCost = 120;
  s.GameFinishPercentage = 0.8f;
  s.PlayerSpeedMultiplier = 0.1f;
  s.TrailSpeed = 1.0f;
  return s;
}

GameSettings GameSettingsFile::Parse(std::string_view text, ContentReader& reader) {
  // The defaults are built before Read starts, so the guard holds a complete record that a
  // half-finished read cannot have touched.
  return reader.Guarded<GameSettings>([&] { return Read(text, reader); }, Fallback(),
                                      "every tuning value comes from the built-in defaults");
}

GameSettings GameSettingsFile::Read(std::string_view text, ContentReader& reader) {
  GameSettings s = Fallback();
  const Node root = reader.Parse(text);
  // Without a root there is nothing to read members from, so one error covers the whole record
  // instead of one for each field.
  if (!root) {
    reader.Error("", "every tuning value comes from the built-in defaults");
    return s;
  }
  // These names must stay in step with the reads below.
  reader.ExpectOnly(
      root, {"PowerBase", "WidthBase", "PowerMaxLevel", "WidthMaxLevel", "IncomeMaxLevel",
             "PowerIncreaseByLevel", "WidthIncreaseByLevel", "IncomeIncreaseByLevel",
             "PowerUpgradeCostByLevel", "WidthUpgradeCostByLevel", "IncomeUpgradeCostByLevel",
             "PowerUpgradeBaseCost", "WidthUpgradeBaseCost", "IncomeUpgradeBaseCost",
             "GameFinishPercentage", "PlayerSpeedMultiplier", "TrailSpeed"});
  ReadNonNegative(reader, root, "PowerBase", s.PowerBase);
  ReadNonNegative(reader, root, "WidthBase", s.WidthBase);
  ReadNonNegative(reader, root, "PowerMaxLevel", s.PowerMaxLevel);
  ReadNonNegative(reader, root, "WidthMaxLevel", s.WidthMaxLevel);
  ReadNonNegative(reader, root, "IncomeMaxLevel", s.IncomeMaxLevel);
  ReadNonNegative(reader, root, "PowerIncreaseByLevel", s.PowerIncreaseByLevel);
  ReadNonNegative(reader, root, "WidthIncreaseByLevel", s.WidthIncreaseByLevel);
  ReadNonNegative(reader, root, "IncomeIncreaseByLevel", s.IncomeIncreaseByLevel);
  ReadNonNegative(reader, root, "PowerUpgradeCostByLevel", s.PowerUpgradeCostByLevel);
  ReadNonNegative(reader, root, "WidthUpgradeCostByLevel", s.WidthUpgradeCostByLevel);
  ReadNonNegative(reader, root, "IncomeUpgradeCostByLevel", s.IncomeUpgradeCostByLevel);
  ReadNonNegative(reader, root, "PowerUpgradeBaseCost", s.PowerUpgradeBaseCost);
  ReadNonNegative(reader, root, "WidthUpgradeBaseCost", s.WidthUpgradeBaseCost);
  ReadNonNegative(reader, root, "IncomeUpgradeBaseCost", s.IncomeUpgradeBaseCost);
  // A share, not a percentage: 80 instead of 0.8 would make every level
  // unwinnable, so it is caught here.
  const float share = s.GameFinishPercentage;
  // The range is checked only after a successful read. Writing it as a negated "inside the range"
  // also rejects a NaN, which fails both comparisons. A value of 80 is reported and 0.8 put back;
  // exactly 1 passes and 0 does not.
  if (reader.Read(root, "GameFinishPercentage", s.GameFinishPercentage, ContentReader::Required) &&
      !(s.GameFinishPercentage > 0 && s.GameFinishPercentage <= 1)) {
    reader.Invalid("/GameFinishPercentage", "a fraction above 0 and at most 1 (0.8 for 80%)",
                   "number " + Show(s.GameFinishPercentage), "using " + Show(share));
    s.GameFinishPercentage = share;
  }
  ReadNonNegative(reader, root, "PlayerSpeedMultiplier", s.PlayerSpeedMultiplier);
  reader.Read(root, "TrailSpeed", s.TrailSpeed, ContentReader::Required);
  return s;
}

std::shared_ptr<GameSettings> GameSettingsFile::Load(ContentReport& report) {
  // The reader carries the file name with its extension for messages, while loading uses the
  // resource path without it.
  ContentReader reader(std::string(FileName), report);
  std::optional<std::string> text =
      reader.LoadOrReport(ResourcePath, ContentFile::kMaxSettingsBytes,
                          "every tuning value comes from the built-in defaults");
  if (!text) return std::make_shared<GameSettings>(Fallback());
  return std::make_shared<GameSettings>(Parse(*text, reader));
}

}  // namespace Content
