/*
 * Runs the tool from arguments to exit code. Main parses the options and loads the game's tuning,
 * then either writes the whole campaign with its table or makes a single level. Both ways go
 * through MakeLevel, which returns the checked text to write and hands over the level itself, from
 * which the printed facts are counted. Reasons for failure go to the error stream, and so does the
 * single level's summary, because the standard output may be carrying the level file.
 */
#include "tools/levelgen/LevelGenCommand.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "content/levels/LevelFileWriter.hpp"
#include "content/settings/GameSettingsFile.hpp"
#include "tools/levelgen/CampaignEconomy.hpp"
#include "tools/levelgen/CampaignPlan.hpp"
#include "tools/levelgen/CityGenerator.hpp"
#include "tools/levelgen/LevelFacts.hpp"
#include "tools/levelgen/LevelGenOptions.hpp"
#include "tools/levelgen/PowerRangeNotice.hpp"

namespace LevelGen {

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::ostream& err) {
  // Binary mode keeps line ends untranslated, so the same text gives the same bytes on every
  // platform; an existing file is replaced.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file << text;
  // Closing flushes what is still buffered, so a full disk may show up only here. The check below
  // has to come after it to catch that.
  if (file) file.close();
  if (!file) {
    err << "cyclone-levelgen: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

std::string PowerRange(const LevelFacts& f) {
  // A level with a single power prints as "10", others as "10-50".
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
  // There are two ways to fail: the generator may refuse the recipe, or the checked writer may
  // refuse the level it produced. Both return empty text, which callers take as failure, and
  // `made` is left untouched.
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
  // Moved last, because the writer above still reads the level; `result` is not used after this.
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
  // Each enumerator returns above, so this is reached only by a value outside the enum.
  return "";
}

int WriteCampaign(const std::filesystem::path& dir, const GameSettings& settings, std::ostream& out,
                  std::ostream& err) {
  std::error_code ec;
  // The error code overload reports failure without throwing. `ec` is not looked at: when the
  // directory cannot be made, opening the first level's file in it fails, and WriteFile gives the
  // message.
  std::filesystem::create_directories(dir, ec);
  std::vector<Content::LevelFile> levels;
  for (const auto& entry : CampaignPlan::Levels()) {
    Content::LevelFile level;
    const std::string text = MakeLevel(entry.recipe, settings, level, err);
    // The first level that cannot be made or written ends the run. Files written before it stay in
    // the directory, and neither the lists nor the table are produced.
    if (text.empty() || !WriteFile(dir / (entry.recipe.name + ".json"), text, err)) return 1;
    levels.push_back(std::move(level));
  }
  if (!WriteFile(dir / "levelLists.json", CampaignPlan::ListsText(), err)) return 1;

  // The pointers lead into `levels`, so they are taken once it is full: a later push_back could
  // move the elements and leave them dangling.
  std::vector<const Content::LevelFile*> order;
  for (const auto& level : levels) order.push_back(&level);
  const auto steps = CampaignEconomy::Walk(order, settings);
  out << "| # | Level | List | Buildings | Pieces | Power range | Power level to finish |"
         " Estimate: gold at start | Estimate: Power level after buying |\n"
         "|---|---|---|---|---|---|---|---|---|\n";
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& s = steps[i];
    // The list name is looked up in the plan by the step's index, so the steps must stay in the
    // order of CampaignPlan::Levels(), the order in which the levels were passed to Walk.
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
  return "usage: cyclone-levelgen --seed N (--pieces N | --buildings N) [--ground W D]\n"
         "                        [--name NAME] [--template NAME]\n"
         "                        [--power MIN MAX (default 10 50)]\n"
         "                        [--mix houses|town|city|towers (default town)]\n"
         "                        [--sizes CLASS[:WEIGHT],...]\n"
         "                        [--block M (24)] [--street M (8)] [--wall-margin M]\n"
         "                        [--wall-height M (3)]\n"
         "                        [--look day|haze|dusk|mist|night] [--sky R G B]\n"
         "                        [--fog-color R G B] [--fog-density D] [--no-fog]\n"
         "                        [--no-upgrade-area] [--tutorial] [--out FILE]\n"
         "       cyclone-levelgen --campaign DIR\n"
         "Writes a level file of the game (to FILE or the standard output): a street grid of\n"
         "square blocks with houses, mid-rises and towers holding at least N pieces (or exactly\n"
         "N buildings), the tornado's start, sell area, converter and upgrade area on a square\n"
         "at the south edge. The same arguments always give the same file.\n"
         "  --buildings N    exactly N buildings (1-1000), whatever their pieces\n"
         "  --ground W D     the ground in metres, instead of fitting it to the city\n"
         "  --power MIN MAX  the houses' power and the largest size's; the sizes between rise\n"
         "                   in Power tiers (a warning says when the city cannot have MAX)\n"
         "  --sizes LIST     the size classes drawn (xsmall, small, medium, large, xlarge,\n"
         "                   xxlarge), each with the --mix weight or its own: small,medium:2\n"
         "  --block M        the blocks' side, 16-120 m; --street M the streets between them,\n"
         "                   4-60 m; --wall-margin M the street along the walls, 7-60 m\n"
         "                   (default the street width, at least 7 m); all in whole\n"
         "                   half metres\n"
         "  --wall-height M  the boundary walls' height, 1-100 m\n"
         "  --sky R G B      the sky colour; --fog-color R G B the fog's (red, green and\n"
         "                   blue from 0 to 1, as in the level files)\n"
         "  --fog-density D  exponential fog of D per metre (above 0, at most 1) instead of\n"
         "                   the look's linear fog; --no-fog a level without fog\n"
         "                   (--sky and the fog options override the --look preset)\n"
         "--campaign writes the shipped levels and levelLists.json.\n"
         "Exit codes: 0 done, 1 the level cannot be made or written, 2 bad arguments.\n";
}

int LevelGenCommand::Main(const std::vector<std::string>& arguments, std::ostream& out,
                          std::ostream& err) {
  LevelGenOptions options;
  try {
    options = LevelGenOptions::Parse(arguments);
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
  // Level making and the power figures both depend on the tuning, so any problem in it stops the
  // run before a file is written. Only the first problem is shown.
  if (!report.problems().empty()) {
    err << "cyclone-levelgen: the game's tuning has problems, fix them first: "
        << report.problems().front().Text() << "\n";
    return 1;
  }
  // A campaign takes its recipes from the plan; the recipe and power options on the same command
  // line are not used.
  if (!options.campaign.empty()) return WriteCampaign(options.campaign, *settings, out, err);

  CityRecipe recipe = options.recipe;
  const std::int32_t highest = Game::Helpers::PowerAtLevel(*settings, settings->PowerMaxLevel);
  // Parse has already refused MAX below MIN, so checking MIN against 0 and MAX against the highest
  // power puts both within the range. It is done here because the highest power comes from the
  // tuning, which Parse does not have.
  if (options.power && (options.power->first < 0 || options.power->second > highest)) {
    err << "cyclone-levelgen: --power " << options.power->first << " " << options.power->second
        << ": the tornado's power runs from 0 to " << highest << "\n";
    return 1;
  }
  const auto [min, max] = options.power.value_or(std::pair<std::int32_t, std::int32_t>{10, 50});
  // Spread here and not while parsing, as the steps depend on the tuning and on the mix after
  // --sizes has been applied.
  recipe.powers = LevelGenOptions::SpreadPowers(min, max, recipe.mix, *settings);
  Content::LevelFile level;
  const std::string text = MakeLevel(recipe, *settings, level, err);
  if (text.empty()) return 1;
  // "-" is the default of --out and means the standard output.
  if (options.out == "-") {
    out << text;
  } else if (!WriteFile(options.out, text, err)) {
    return 1;
  }
  err << Summary(level, *settings) << "\n";
  // The level is written all the same: the designer may want it as it is.
  if (options.power) {
    const std::string notice = PowerRangeNotice::Explain(recipe, level, *options.power, *settings);
    if (!notice.empty()) err << "cyclone-levelgen: warning: " << notice << "\n";
  }
  return 0;
}

}  // namespace LevelGen
