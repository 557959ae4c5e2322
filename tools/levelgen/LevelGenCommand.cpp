#include "tools/levelgen/LevelGenCommand.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>

#include "content/levels/LevelFileWriter.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "tools/levelgen/CampaignEconomy.hpp"
#include "tools/levelgen/CampaignPlan.hpp"
#include "tools/levelgen/CityGenerator.hpp"
#include "tools/levelgen/CityLooks.hpp"
#include "tools/levelgen/LevelFacts.hpp"

namespace LevelGen {

namespace {

struct UsageError {
  std::string message;
};

template <typename Number>
Number ParseNumber(const std::string& option, const std::string& text) {
  Number value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw UsageError{option + " expects a number, not '" + text + "'"};
  }
  if constexpr (std::is_floating_point_v<Number>) {
    if (!std::isfinite(value)) throw UsageError{option + " expects a finite number"};
  }
  return value;
}

// Building mixes by name (weights of XSmall ... XXLarge).
const std::map<std::string, std::array<std::int32_t, kSizeClassCount>>& Mixes() {
  static const std::map<std::string, std::array<std::int32_t, kSizeClassCount>> mixes = {
      {"houses", {5, 5, 2, 1, 0, 0}},
      {"town", {3, 4, 3, 2, 1, 0}},
      {"city", {2, 3, 3, 3, 2, 1}},
      {"towers", {1, 2, 2, 3, 3, 3}},
  };
  return mixes;
}

CityLook LookNamed(const std::string& name) {
  const std::optional<CityLook> look = CityLooks::Named(name);
  if (!look) {
    throw UsageError{std::string("--look is one of ") + CityLooks::Names() + ", not '" + name +
                     "'"};
  }
  return *look;
}

// Houses at MIN, the four larger classes in even steps of the Power tier up
// to MAX.
std::array<std::int32_t, kSizeClassCount> SpreadPowers(std::int32_t min, std::int32_t max,
                                                       const GameSettings& settings) {
  const std::int32_t step = std::max(1, settings.PowerIncreaseByLevel);
  const std::int32_t tiers = max > min ? (max - min) / step : 0;
  std::array<std::int32_t, kSizeClassCount> powers{min, min, 0, 0, 0, 0};
  for (size_t c = 2; c < kSizeClassCount; ++c) {
    const std::int32_t tier = static_cast<std::int32_t>(
        std::lround(static_cast<double>(tiers) * static_cast<double>(c - 1) / 4.0));
    powers[c] = c + 1 == kSizeClassCount ? max : min + tier * step;
  }
  return powers;
}

struct Options {
  CityRecipe recipe;
  bool seedGiven = false, piecesGiven = false;
  std::optional<std::pair<std::int32_t, std::int32_t>> power;
  std::string out = "-";
  std::string campaign;
  bool help = false;
};

Options Parse(const std::vector<std::string>& args) {
  Options o;
  // The next value of the option at `option`; `i` moves onto it.
  auto value = [&](size_t option, size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw UsageError{args[option] + " needs a value"};
    return args[++i];
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const size_t at = i;
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seed") {
      o.recipe.seed = ParseNumber<std::uint64_t>(a, value(at, i));
      o.seedGiven = true;
    } else if (a == "--pieces") {
      o.recipe.pieces = ParseNumber<std::int32_t>(a, value(at, i));
      o.piecesGiven = true;
    } else if (a == "--ground") {
      const float w = ParseNumber<float>(a, value(at, i));
      const float d = ParseNumber<float>(a, value(at, i));
      o.recipe.ground = Platform::Vector2(w, d);
    } else if (a == "--name") {
      o.recipe.name = value(at, i);
    } else if (a == "--template") {
      o.recipe.templateName = value(at, i);
    } else if (a == "--power") {
      const auto lo = ParseNumber<std::int32_t>(a, value(at, i));
      const auto hi = ParseNumber<std::int32_t>(a, value(at, i));
      if (hi < lo) throw UsageError{"--power MIN MAX: MAX is below MIN"};
      o.power = {lo, hi};
    } else if (a == "--mix") {
      const std::string& kind = value(at, i);
      const auto found = Mixes().find(kind);
      if (found == Mixes().end()) {
        throw UsageError{"--mix is one of houses, town, city, towers, not '" + kind + "'"};
      }
      o.recipe.mix = found->second;
    } else if (a == "--look") {
      o.recipe.look = LookNamed(value(at, i));
    } else if (a == "--no-upgrade-area") {
      o.recipe.upgradeArea = false;
    } else if (a == "--tutorial") {
      o.recipe.tutorial = true;
    } else if (a == "--out") {
      o.out = value(at, i);
    } else if (a == "--campaign") {
      o.campaign = value(at, i);
    } else {
      throw UsageError{"unknown argument '" + a + "'"};
    }
  }
  if (!o.help && o.campaign.empty() && (!o.seedGiven || !o.piecesGiven)) {
    throw UsageError{"a level needs --seed and --pieces (or use --campaign DIR)"};
  }
  return o;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::ostream& err) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file << text;
  if (file) file.close();
  if (!file) {
    err << "cyclone-levelgen: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

std::string PowerRange(const LevelFacts& f) {
  return f.minPower == f.maxPower ? std::to_string(f.minPower)
                                  : std::to_string(f.minPower) + "-" + std::to_string(f.maxPower);
}

std::string Summary(const Content::LevelFile& level, const GameSettings& settings) {
  const LevelFacts f = LevelFacts::Of(level, settings);
  char ground[64];
  std::snprintf(ground, sizeof ground, "%g x %g m", static_cast<double>(level.city.groundSize.x),
                static_cast<double>(level.city.groundSize.y));
  return level.name + ": " + std::to_string(f.buildings) + " buildings, " +
         std::to_string(f.pieces) + " pieces, power " + PowerRange(f) + " (Power level " +
         std::to_string(f.powerLevelToFinish) + " to finish), ground " + ground;
}

// Generates and checks one level; empty text (and the reason on `err`) when
// it cannot be made.
std::string MakeLevel(const CityRecipe& recipe, const GameSettings& settings,
                      Content::LevelFile& made, std::ostream& err) {
  CityGenerator::Result result = CityGenerator::Generate(recipe, settings);
  if (!result.level) {
    err << "cyclone-levelgen: " << recipe.name << ": " << result.error << "\n";
    return {};
  }
  std::string problem;
  std::string text = Content::LevelFileWriter::WriteChecked(*result.level, problem);
  if (text.empty()) {
    err << "cyclone-levelgen: " << recipe.name << ": " << problem << "\n";
    return {};
  }
  made = std::move(*result.level);
  return text;
}

const char* ListName(CampaignPlan::List list) {
  switch (list) {
    case CampaignPlan::List::Tutorial:
      return "tutorial";
    case CampaignPlan::List::Ordered:
      return "ordered";
    case CampaignPlan::List::Random:
      return "random";
  }
  return "";
}

int WriteCampaign(const std::filesystem::path& dir, const GameSettings& settings, std::ostream& out,
                  std::ostream& err) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::vector<Content::LevelFile> levels;
  for (const auto& entry : CampaignPlan::Levels()) {
    Content::LevelFile level;
    const std::string text = MakeLevel(entry.recipe, settings, level, err);
    if (text.empty() || !WriteFile(dir / (entry.recipe.name + ".json"), text, err)) return 1;
    levels.push_back(std::move(level));
  }
  if (!WriteFile(dir / "levelLists.json", CampaignPlan::ListsText(), err)) return 1;

  std::vector<const Content::LevelFile*> order;
  for (const auto& level : levels) order.push_back(&level);
  const auto steps = CampaignEconomy::Walk(order, settings);
  out << "| # | Level | List | Buildings | Pieces | Power range | Power level to finish |"
         " Estimate: gold at start | Estimate: Power level after buying |\n"
         "|---|---|---|---|---|---|---|---|---|\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& s = steps[i];
    out << "| " << i + 1 << " | " << s.name << " | " << ListName(CampaignPlan::Levels()[i].list)
        << " | " << s.facts.buildings << " | " << s.facts.pieces << " | " << PowerRange(s.facts)
        << " | " << s.facts.powerLevelToFinish << " | " << s.goldBefore << " | "
        << s.powerLevelBefore + s.powerLevelsBought << (s.affordable ? "" : " (short of gold)")
        << " |\n";
  }
  return 0;
}

}  // namespace

const char* LevelGenCommand::Usage() {
  return "usage: cyclone-levelgen --seed N --pieces N [--ground W D] [--name NAME]\n"
         "                        [--template NAME] [--power MIN MAX (default 10 50)]\n"
         "                        [--mix houses|town|city|towers (default town)]\n"
         "                        [--look day|haze|dusk|mist|night]\n"
         "                        [--no-upgrade-area] [--tutorial] [--out FILE]\n"
         "       cyclone-levelgen --campaign DIR\n"
         "Writes a level file of the game (to FILE or the standard output): a street grid of\n"
         "24 m blocks with houses, mid-rises and towers holding at least N pieces, the tornado's\n"
         "start, sell area, converter and upgrade area on a square at the south edge. The same\n"
         "arguments always give the same file. --ground fixes the ground (metres) instead of\n"
         "fitting it; --power sets the houses' and the largest towers' power (the classes\n"
         "between rise in steps). --campaign writes the shipped levels and levelLists.json.\n";
}

int LevelGenCommand::Main(const std::vector<std::string>& arguments, std::ostream& out,
                          std::ostream& err) {
  Options options;
  try {
    options = Parse(arguments);
  } catch (const UsageError& e) {
    err << "cyclone-levelgen: " << e.message << "\n" << Usage();
    return 2;
  }
  if (options.help) {
    out << Usage();
    return 0;
  }
  Content::ContentReport report;
  const std::shared_ptr<GameSettings> settings = Content::GameSettingsFile::Load(report);
  if (!report.problems().empty()) {
    err << "cyclone-levelgen: the game's tuning has problems, fix them first: "
        << report.problems().front().Text() << "\n";
    return 1;
  }
  if (!options.campaign.empty()) return WriteCampaign(options.campaign, *settings, out, err);

  CityRecipe recipe = options.recipe;
  const std::int32_t highest = Game::Helpers::PowerAtLevel(*settings, settings->PowerMaxLevel);
  if (options.power && (options.power->first < 0 || options.power->second > highest)) {
    err << "cyclone-levelgen: --power " << options.power->first << " " << options.power->second
        << ": the tornado's power runs from 0 to " << highest << "\n";
    return 1;
  }
  if (options.power) {
    recipe.powers = SpreadPowers(options.power->first, options.power->second, *settings);
  }
  Content::LevelFile level;
  const std::string text = MakeLevel(recipe, *settings, level, err);
  if (text.empty()) return 1;
  if (options.out == "-") {
    out << text;
  } else if (!WriteFile(options.out, text, err)) {
    return 1;
  }
  err << Summary(level, *settings) << "\n";
  return 0;
}

}  // namespace LevelGen
