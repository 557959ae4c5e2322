/*
 * Reads the command line into a recipe in one pass from left to right, throwing a UsageError at
 * the first bad argument. Most values go straight into the recipe, but --sizes and the sky and fog
 * options wait in Overrides, so that a later --mix or --look cannot undo them. After the pass come
 * the checks on combinations, and then Apply settles the overrides. SpreadPowers is a separate
 * step, called later with the finished mix and the game's tuning.
 */
#include "tools/levelgen/LevelGenOptions.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "platform/core/PrintableText.hpp"
#include "tools/levelgen/CityGenerator.hpp"
#include "tools/levelgen/CityLooks.hpp"

namespace LevelGen {

namespace {

// A value from the command line, safe to print: control characters
// escaped, and cut so one huge argument cannot flood the terminal.
std::string Quoted(const std::string& text) {
  return "'" + Platform::PrintableText(text, 60) + "'";
}

std::string Show(double v) {
  char buffer[32];
  // %g drops trailing zeros, so messages say 24 and 30.5, not 24.000000.
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

template <typename Number>
Number ParseNumber(const std::string& option, const std::string& text) {
  Number value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be consumed, so "12abc", "+5" and an empty string are refused, as is a
  // number too large for the type. A minus sign fails for the unsigned seed. from_chars ignores
  // the locale, so the decimal mark is always a point.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw UsageError{option + " expects a number, not " + Quoted(text)};
  }
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars reads "inf" and "nan" as valid floating point numbers, so they are turned away
    // here.
    if (!std::isfinite(value)) throw UsageError{option + " expects a finite number"};
  }
  return value;
}

// A length of the street grid: metres within [lo, hi], in whole half
// metres (every length of a generated city is, so the file is the same on
// every machine).
float ParseLength(const std::string& option, const std::string& text, float lo, float hi) {
  const float value = ParseNumber<float>(option, text);
  // Doubling a whole number of half metres gives a whole number: 30.5 becomes 61 and passes, while
  // 30.3 becomes about 60.6, which floor changes, and is refused.
  if (!(value >= lo && value <= hi) || std::floor(value * 2) != value * 2) {
    throw UsageError{option + " is " + Show(lo) + " to " + Show(hi) +
                     " m in whole half metres (such as 24 or 30.5), not " + Show(value)};
  }
  return value;
}

// Three numbers from 0 to 1, as the level files write colours.
Platform::Color ParseColour(const std::string& option, const std::string& r, const std::string& g,
                            const std::string& b) {
  float c[3];
  const std::string* texts[3] = {&r, &g, &b};
  for (int i = 0; i < 3; ++i) {
    c[i] = ParseNumber<float>(option, *texts[i]);
    if (c[i] < 0 || c[i] > 1) {
      throw UsageError{option + " takes red, green and blue from 0 to 1 (the level files' " +
                       "colour range), not " + Show(c[i])};
    }
  }
  // Alpha is fixed at 1; the command line has no way to set it.
  return {c[0], c[1], c[2], 1};
}

// Building mixes by name (weights of XSmall ... XXLarge).
const std::map<std::string, std::array<std::int32_t, kSizeClassCount>>& Mixes() {
  // Each row is in the order of kSizeClassNames, since its index is used as the size class. A
  // weight of 0 means the class is not drawn.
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
    throw UsageError{std::string("--look is one of ") + CityLooks::Names() + ", not " +
                     Quoted(name)};
  }
  return *look;
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
  // the cast through unsigned char.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

constexpr const char* kSizesForm =
    "; the classes are xsmall, small, medium, large, xlarge and xxlarge, each with an optional "
    "weight (--sizes small,medium:2)";

// --sizes: the classes allowed, each with its weight or none (the mix's).
using Sizes = std::array<std::optional<std::int32_t>, kSizeClassCount>;
std::pair<Sizes, std::array<bool, kSizeClassCount>> ParseSizes(const std::string& text) {
  Sizes weights;
  std::array<bool, kSizeClassCount> listed{};
  size_t start = 0;
  // The <= gives an empty last item its turn, so "small," and an empty list are refused as unknown
  // classes instead of passing unnoticed. After the last real item, `start` is size + 1 and the
  // loop ends.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    start = comma + 1;
    const size_t colon = item.find(':');
    // Without a colon the position is npos, and substr then takes the whole item as the name.
    const std::string name = Lower(item.substr(0, colon));
    const auto found = std::find_if(kSizeClassNames.begin(), kSizeClassNames.end(),
                                    [&](const char* n) { return Lower(n) == name; });
    if (found == kSizeClassNames.end()) {
      throw UsageError{"--sizes: " + Quoted(item) + " is not a size class" + kSizesForm};
    }
    const size_t c = static_cast<size_t>(found - kSizeClassNames.begin());
    if (listed[c]) throw UsageError{"--sizes names " + name + " twice"};
    listed[c] = true;
    // The weight stays unset here, because the mix it should come from may still be changed by a
    // later argument; Apply fills it in.
    if (colon == std::string::npos) continue;
    const std::string weight = item.substr(colon + 1);
    std::int32_t w = 0;
    const auto result = std::from_chars(weight.data(), weight.data() + weight.size(), w);
    // The same whole-text rule as in ParseNumber, so "small:" and "small:2x" fail. The lower bound
    // of 1 means a listed class is always one that can be drawn.
    if (result.ec != std::errc() || result.ptr != weight.data() + weight.size() || w < 1 ||
        w > 1000) {
      throw UsageError{"--sizes: the weight of " + name + " is a whole number from 1 to 1000, " +
                       "not " + Quoted(weight)};
    }
    weights[c] = w;
  }
  return {weights, listed};
}

// What overrides other options, kept until all arguments are read.
struct Overrides {
  // Unset means the option was not given, which leaves the mix or the look as it is.
  std::optional<std::pair<Sizes, std::array<bool, kSizeClassCount>>> sizes;
  std::optional<Platform::Color> sky, fogColor;
  std::optional<float> fogDensity;
  bool noFog = false;
};

void Apply(const Overrides& o, CityRecipe& recipe) {
  if (o.sizes) {
    const auto& [weights, listed] = *o.sizes;
    for (size_t c = 0; c < kSizeClassCount; ++c) {
      // A class listed without a weight keeps the one from the mix, or gets 1 where the mix has 0.
      // With the houses mix {5, 5, 2, 1, 0, 0}, "small,xlarge" gives {0, 5, 0, 0, 1, 0}. Classes
      // not listed drop to 0.
      const std::int32_t fromMix = recipe.mix[c] > 0 ? recipe.mix[c] : 1;
      recipe.mix[c] = listed[c] ? weights[c].value_or(fromMix) : 0;
    }
  }
  CityLook& look = recipe.look;
  if (o.sky) look.sky = *o.sky;
  // Asking for a fog colour or density switches fog on, even for the "day" look, which has none.
  if (o.fogColor || o.fogDensity) look.fog = true;
  if (o.fogColor) look.fogColor = *o.fogColor;
  if (o.fogDensity) look.fogDensity = *o.fogDensity;
  // Parse refuses --no-fog together with a fog colour or density, so what this switches off is the
  // fog of the preset.
  if (o.noFog) look.fog = false;
}

}  // namespace

LevelGenOptions LevelGenOptions::Parse(const std::vector<std::string>& args) {
  using G = CityGenerator;
  LevelGenOptions o;
  Overrides overrides;
  bool seedGiven = false, piecesGiven = false;
  // The next value of the option at `option`; `i` moves onto it.
  auto value = [&](size_t option, size_t& i) -> const std::string& {
    if (i + 1 >= args.size()) throw UsageError{args[option] + " needs a value"};
    // Takes whatever comes next, even text that looks like an option: "--name --seed" names the
    // level "--seed". The reference leads into `args`, so it stays valid while `i` moves on.
    return args[++i];
  };
  for (size_t i = 0; i < args.size(); ++i) {
    // `value` advances `i`, so the option's own index is kept for the "needs a value" message.
    const size_t at = i;
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seed") {
      o.recipe.seed = ParseNumber<std::uint64_t>(a, value(at, i));
      seedGiven = true;
    } else if (a == "--pieces") {
      o.recipe.pieces = ParseNumber<std::int32_t>(a, value(at, i));
      piecesGiven = true;
    } else if (a == "--buildings") {
      const auto n = ParseNumber<std::int32_t>(a, value(at, i));
      if (n < 1 || n > G::MaxBuildings) {
        throw UsageError{"--buildings is 1 to " + std::to_string(G::MaxBuildings) +
                         " (the most a city may have), not " + std::to_string(n)};
      }
      o.recipe.buildings = n;
    } else if (a == "--ground") {
      // Width and depth are read in separate statements because C++ does not fix the order in
      // which function arguments are evaluated; two calls inside one argument list could swap
      // them. The other options with several values do the same.
      const float w = ParseNumber<float>(a, value(at, i));
      const float d = ParseNumber<float>(a, value(at, i));
      o.recipe.ground = Platform::Vector2(w, d);
    } else if (a == "--block") {
      o.recipe.blockSize = ParseLength(a, value(at, i), G::MinBlockSize, G::MaxBlockSize);
    } else if (a == "--street") {
      o.recipe.streetWidth = ParseLength(a, value(at, i), G::MinStreetWidth, G::MaxStreetWidth);
    } else if (a == "--wall-margin") {
      o.recipe.wallMargin = ParseLength(a, value(at, i), G::MinWallMargin, G::MaxWallMargin);
    } else if (a == "--wall-height") {
      const float h = ParseNumber<float>(a, value(at, i));
      if (!(h >= G::MinWallHeight && h <= G::MaxWallHeight)) {
        throw UsageError{a + " is " + Show(G::MinWallHeight) + " to " + Show(G::MaxWallHeight) +
                         " m, not " + Show(h)};
      }
      o.recipe.wallHeight = h;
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
        throw UsageError{"--mix is one of houses, town, city, towers, not " + Quoted(kind)};
      }
      // Replaces all six weights at once, so of several --mix options the last one counts.
      o.recipe.mix = found->second;
    } else if (a == "--sizes") {
      overrides.sizes = ParseSizes(value(at, i));
    } else if (a == "--look") {
      o.recipe.look = LookNamed(value(at, i));
    } else if (a == "--sky" || a == "--fog-color") {
      const std::string& r = value(at, i);
      const std::string& g = value(at, i);
      const Platform::Color c = ParseColour(a, r, g, value(at, i));
      (a == "--sky" ? overrides.sky : overrides.fogColor) = c;
    } else if (a == "--fog-density") {
      const float d = ParseNumber<float>(a, value(at, i));
      // Density 0.01 over 100 m leaves exp(-1), about 0.37 of a colour, the third in the message.
      if (!(d > 0 && d <= 1)) {
        throw UsageError{a + " is above 0 and at most 1 (per metre: 0.01 leaves a third of a " +
                         "colour at 100 m), not " + Show(d)};
      }
      overrides.fogDensity = d;
    } else if (a == "--no-fog") {
      overrides.noFog = true;
    } else if (a == "--no-upgrade-area") {
      o.recipe.upgradeArea = false;
    } else if (a == "--tutorial") {
      o.recipe.tutorial = true;
    } else if (a == "--out") {
      o.out = value(at, i);
    } else if (a == "--campaign") {
      o.campaign = value(at, i);
    } else {
      throw UsageError{"unknown argument " + Quoted(a)};
    }
  }
  // Help and the campaign need no seed or size, so they leave before those checks, with the
  // overrides unapplied. A bad argument anywhere on the line has already thrown by now, even with
  // --help.
  if (o.help || !o.campaign.empty()) return o;
  if (!seedGiven || (!piecesGiven && !o.recipe.buildings)) {
    throw UsageError{"a level needs --seed and --pieces or --buildings (or use --campaign DIR)"};
  }
  if (piecesGiven && o.recipe.buildings) {
    throw UsageError{
        "--pieces and --buildings: give one of them (the city has that many "
        "pieces, or that many buildings whatever their pieces)"};
  }
  if (overrides.noFog && (overrides.fogColor || overrides.fogDensity)) {
    throw UsageError{
        "--no-fog with --fog-color or --fog-density: a level without fog has no "
        "fog colour or density; give one or the other"};
  }
  Apply(overrides, o.recipe);
  return o;
}

std::array<std::int32_t, kSizeClassCount> LevelGenOptions::SpreadPowers(
    std::int32_t min, std::int32_t max, const std::array<std::int32_t, kSizeClassCount>& mix,
    const GameSettings& settings) {
  // At least 1, because the next line divides by it.
  const std::int32_t step = std::max(1, settings.PowerIncreaseByLevel);
  // The number of whole Power steps within the range: 10 to 50 in steps of 10 makes 4.
  const std::int32_t tiers = max > min ? (max - min) / step : 0;
  std::array<std::optional<std::int32_t>, kSizeClassCount> set;
  std::vector<size_t> rising;  // the classes above the houses, smallest first
  for (size_t c = 0; c < kSizeClassCount; ++c) {
    if (mix[c] <= 0) continue;
    if (c < 2) {
      set[c] = min;
    } else {
      rising.push_back(c);
    }
  }
  // Without houses the smallest class drawn takes their place at `min`. If it is the only class,
  // `rising` is then empty and `max` goes unused.
  if (!set[0] && !set[1] && !rising.empty()) {
    set[rising.front()] = min;
    rising.erase(rising.begin());
  }
  const size_t m = rising.size();
  for (size_t j = 0; j < m; ++j) {
    // Spreads the tiers evenly and rounds to whole ones. The town mix, 10 to 50 in steps of 10,
    // has three rising classes: 4 * 1/3 rounds to tier 1 (power 20), 4 * 2/3 to tier 3 (power 40),
    // and the last takes 50.
    const std::int32_t tier = static_cast<std::int32_t>(std::lround(
        static_cast<double>(tiers) * static_cast<double>(j + 1) / static_cast<double>(m)));
    // The largest class gets `max` itself and not a multiple of the step, so a range such as 10 to
    // 55 still ends at 55.
    set[rising[j]] = j + 1 == m ? max : min + tier * step;
  }
  std::array<std::int32_t, kSizeClassCount> powers{};
  std::int32_t below = min;
  // `below` carries the last power upwards into classes the mix leaves out: in the town example
  // XXLarge takes XLarge's 50. Left-out classes before the first one drawn take `min`.
  for (size_t c = 0; c < kSizeClassCount; ++c) below = powers[c] = set[c].value_or(below);
  return powers;
}

}  // namespace LevelGen
