#include "content/levels/LevelFile.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "content/loading/ContentFile.hpp"
#include "platform/core/PrintableText.hpp"

namespace Content {

namespace {

constexpr auto Show = &ContentReader::Show;

using Node = ContentReader::Node;
constexpr auto Optional = ContentReader::Optional;
constexpr auto Required = ContentReader::Required;

// The most pieces one building may be cut into: a city of a few dozen
// buildings stays within the frame budget of the piece physics.
constexpr std::int32_t kMaxPiecesPerAxis = 12;

// What the physics world can simulate in float: a city within 10 km of the
// origin, parts from 10 cm to 1 km (a ground up to 20 km across). Past these,
// bodies lose their precision or the solver its footing and every frame
// reports a physics error.
constexpr float kMaxCoordinate = 10000;
constexpr float kMinSize = 0.1f;
constexpr float kMaxSize = 1000;
constexpr float kMaxGroundSize = 2 * kMaxCoordinate;

// A value read as `value` must be above zero, and a size the world can
// simulate (from kMinSize to `largest`); otherwise it is reported and
// replaced by `fallback`.
void KeepPositive(ContentReader& reader, const std::string& path, float& value, float fallback,
                  float largest = kMaxSize) {
  if (value <= 0) {
    reader.Invalid(path, "a number above 0", "number " + Show(value), "using " + Show(fallback));
    value = fallback;
  } else if (value < kMinSize || value > largest) {
    reader.Invalid(path, "a size from " + Show(kMinSize) + " to " + Show(largest) + " m",
                   "number " + Show(value), "using " + Show(fallback));
    value = fallback;
  }
}

// True when every coordinate of a position read at `path` is within the
// world (kMaxCoordinate of the origin); otherwise it is reported with
// `instead` and false comes back.
bool InWorld(ContentReader& reader, const std::string& path, const Platform::Vector3& p,
             std::string_view instead) {
  if (std::abs(p.x) <= kMaxCoordinate && std::abs(p.y) <= kMaxCoordinate &&
      std::abs(p.z) <= kMaxCoordinate) {
    return true;
  }
  reader.Invalid(path, "coordinates within " + Show(kMaxCoordinate) + " m of the origin",
                 "[" + Show(p.x) + ", " + Show(p.y) + ", " + Show(p.z) + "]", instead);
  return false;
}

// A required position: out of the world it keeps the value it had.
bool ReadPosition(ContentReader& reader, const Node& node, std::string_view key,
                  Platform::Vector3& out) {
  Platform::Vector3 read = out;
  if (!reader.Read(node, key, read, Required)) return false;
  if (!InWorld(reader, ContentReader::MemberPath(node.path, key), read,
               "using [" + Show(out.x) + ", " + Show(out.y) + ", " + Show(out.z) + "]")) {
    return false;
  }
  out = read;
  return true;
}

void ReadFog(ContentReader& reader, const Node& fog, Vantorel::Models::FogSettings& out) {
  reader.ExpectOnly(fog,
                    {"fogMode", "fogColor", "fogDensity", "fogStartDistance", "fogEndDistance"});
  std::int32_t mode = static_cast<std::int32_t>(out.fogMode);
  if (reader.Read(fog, "fogMode", mode, Required)) {
    if (mode >= 1 && mode <= 3) {
      out.fogMode = static_cast<Platform::FogMode>(mode);
    } else {
      reader.Invalid(ContentReader::MemberPath(fog.path, "fogMode"),
                     "1 (Linear), 2 (Exponential) or 3 (ExponentialSquared)",
                     "number " + std::to_string(mode),
                     "using " + std::to_string(static_cast<int>(out.fogMode)));
    }
  }
  reader.Read(fog, "fogColor", out.fogColor, Required);
  // Density matters for the exponential modes, distances for Linear.
  const bool linear = out.fogMode == Platform::FogMode::Linear;
  const auto densityNeed = linear ? Optional : Required;
  const auto distanceNeed = linear ? Required : Optional;
  const float density = out.fogDensity;
  if (reader.Read(fog, "fogDensity", out.fogDensity, densityNeed) && out.fogDensity < 0) {
    reader.Invalid(ContentReader::MemberPath(fog.path, "fogDensity"), "a number of at least 0",
                   "number " + Show(out.fogDensity), "using " + Show(density));
    out.fogDensity = density;
  }
  reader.Read(fog, "fogStartDistance", out.fogStartDistance, distanceNeed);
  reader.Read(fog, "fogEndDistance", out.fogEndDistance, distanceNeed);
  if (linear && out.fogEndDistance <= out.fogStartDistance) {
    reader.Warning(ContentReader::MemberPath(fog.path, "fogEndDistance"),
                   "the fog ends (" + Show(out.fogEndDistance) + ") before it starts (" +
                       Show(out.fogStartDistance) + "): everything from the start is fully fogged");
  }
}

bool ReadArea(ContentReader& reader, const Node& area, CityLayout::Area& out) {
  if (!area) return false;
  reader.ExpectOnly(area, {"position", "size"});
  bool ok = ReadPosition(reader, area, "position", out.position);
  ok = reader.Read(area, "size", out.size, Required) && ok;
  KeepPositive(reader, ContentReader::MemberPath(area.path, "size") + "/0", out.size.x, 1);
  KeepPositive(reader, ContentReader::MemberPath(area.path, "size") + "/1", out.size.y, 1);
  return ok;
}

bool InsideGround(const CityLayout& city, const Platform::Vector3& p) {
  return std::abs(p.x) <= city.groundSize.x / 2 && std::abs(p.z) <= city.groundSize.y / 2;
}

void WarnIfOutside(ContentReader& reader, const CityLayout& city, const std::string& path,
                   const Platform::Vector3& p) {
  if (InsideGround(city, p)) return;
  reader.Warning(path, "[" + Show(p.x) + ", " + Show(p.y) + ", " + Show(p.z) +
                           "] lies outside the ground (" + Show(city.groundSize.x) + " by " +
                           Show(city.groundSize.y) + ", centred on the origin)");
}

// The piece grid: three whole numbers from 1 to kMaxPiecesPerAxis (2 and
// 2.0 alike). A grid that is not three numbers takes the default grid, an
// axis out of range is held to the range, a value that is not a whole
// number takes the default of its axis: each with a warning, since the
// building still plays. False only without a grid at all.
bool ReadPieces(ContentReader& reader, const Node& grid, std::array<std::int32_t, 3>& out) {
  if (!grid) return false;
  const std::string expected =
      "three whole numbers [x, y, z] from 1 to " + std::to_string(kMaxPiecesPerAxis);
  const std::array<std::int32_t, 3> fallback = out;
  const std::string shown = "[" + std::to_string(fallback[0]) + ", " + std::to_string(fallback[1]) +
                            ", " + std::to_string(fallback[2]) + "]";
  if (grid.value->size() != 3) {
    reader.Warning(grid.path, "expected " + expected + ", found " +
                                  ContentReader::Describe(grid.value) + "; using " + shown);
    return true;
  }
  for (size_t i = 0; i < 3; ++i) {
    const nlohmann::json& element = (*grid.value)[i];
    const std::string path = grid.path + "/" + std::to_string(i);
    if (const auto n = ContentReader::WholeNumber(element, 1, kMaxPiecesPerAxis)) {
      out[i] = static_cast<std::int32_t>(*n);
    } else if (const auto any = ContentReader::WholeNumber(element, INT64_MIN / 2, INT64_MAX / 2)) {
      out[i] = *any < 1 ? 1 : kMaxPiecesPerAxis;
      reader.Warning(path, "expected a whole number from 1 to " +
                               std::to_string(kMaxPiecesPerAxis) + ", found " +
                               ContentReader::DescribeElement(*grid.value, i) + "; using " +
                               std::to_string(out[i]));
    } else {
      reader.Warning(path, "expected a whole number from 1 to " +
                               std::to_string(kMaxPiecesPerAxis) + ", found " +
                               ContentReader::DescribeElement(*grid.value, i) + "; using " +
                               std::to_string(fallback[i]));
    }
  }
  return true;
}

// The power: a whole number of at least 0. A number written as text ("30")
// is taken with a warning; any other value takes the default (0, breakable
// by a new tornado) with a warning, so the building still plays.
bool ReadPower(ContentReader& reader, const Node& node, std::int32_t& out) {
  const auto it = node.value->find("power");
  const std::string path = ContentReader::MemberPath(node.path, "power");
  if (it != node.value->end() && it->is_string()) {
    const std::string text = it->get<std::string>();
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (ec == std::errc() && ptr == end && !text.empty()) {
      reader.Warning(path, "expected a whole number, found the text \"" + text + "\"; using " +
                               std::to_string(n) + " (write it without quotes)");
      out = n;
      return true;
    }
  }
  if (it != node.value->end() && !ContentReader::WholeNumber(*it, INT32_MIN, INT32_MAX)) {
    reader.Warning(path, "expected a whole number (the tornado power that breaks it), found " +
                             ContentReader::Describe(&*it) + "; using " + std::to_string(out));
    return true;
  }
  return reader.Read(node, "power", out, ContentReader::RequiredElse("building left out"));
}

// The size classes the generator writes; a label only, nothing in the
// game reads it.
bool KnownType(const std::string& type) {
  for (const char* known : {"XSmall", "Small", "Medium", "Large", "XLarge", "XXLarge"})
    if (type == known) return true;
  return false;
}

// False when the building cannot be used; it is then left out.
bool ReadBuilding(ContentReader& reader, const Node& node, const CityLayout& city,
                  CityLayout::Building& out) {
  if (!node.value->is_object()) {
    reader.Invalid(node.path, "a building object", ContentReader::Describe(node.value),
                   "building left out");
    return false;
  }
  reader.ExpectOnly(node, {"position", "size", "power", "pieces", "type"});
  // Without one of these four the building cannot be built: each report on
  // them says so, once.
  const auto needed = ContentReader::RequiredElse("building left out");
  bool ok = reader.Read(node, "position", out.position, needed);
  ok = reader.Read(node, "size", out.size, needed) && ok;
  ok = ReadPower(reader, node, out.power) && ok;
  ok = ReadPieces(reader, reader.Array(node, "pieces", needed), out.pieces) && ok;
  if (reader.Read(node, "type", out.type, Optional) && !KnownType(out.type)) {
    reader.Warning(ContentReader::MemberPath(node.path, "type"),
                   "\"" + Platform::PrintableText(out.type) +
                       "\" is not a size class (XSmall, Small, Medium, Large, XLarge, XXLarge); "
                       "the type is a label only and changes nothing in the game: the size, "
                       "power and pieces make the building");
  }
  if (!ok) return false;
  if (out.power < 0) {
    reader.Invalid(ContentReader::MemberPath(node.path, "power"), "a power of at least 0",
                   "number " + std::to_string(out.power), "using 0");
    out.power = 0;
  }
  const std::string positionPath = ContentReader::MemberPath(node.path, "position");
  if (!InWorld(reader, positionPath, out.position, "building left out")) return false;
  const std::string sizePath = ContentReader::MemberPath(node.path, "size");
  KeepPositive(reader, sizePath + "/0", out.size.x, 1);
  KeepPositive(reader, sizePath + "/1", out.size.y, 1);
  KeepPositive(reader, sizePath + "/2", out.size.z, 1);
  WarnIfOutside(reader, city, positionPath, out.position);
  // The position is the centre of the footprint at its foot: y is the
  // height above the ground's top, where the building stands.
  if (std::abs(out.position.y) > 0.01f) {
    reader.Warning(positionPath + "/1",
                   "the building's foot is at y = " + Show(out.position.y) + ", " +
                       (out.position.y > 0 ? "floating above" : "sunk into") +
                       " the ground (its top is y = 0); the height is size[1], the position is "
                       "where it stands");
  }
  return true;
}

void ReadCity(ContentReader& reader, const Node& node, CityLayout& city) {
  reader.ExpectOnly(node, {"ground", "walls", "tornadoStart", "sellArea", "converter",
                           "upgradeArea", "buildings"});
  if (auto ground = reader.Object(node, "ground", Required)) {
    reader.ExpectOnly(ground, {"size"});
    reader.Read(ground, "size", city.groundSize, Required);
    KeepPositive(reader, ground.path + "/size/0", city.groundSize.x, 40, kMaxGroundSize);
    KeepPositive(reader, ground.path + "/size/1", city.groundSize.y, 80, kMaxGroundSize);
  }
  if (auto walls = reader.Object(node, "walls", Optional)) {
    reader.ExpectOnly(walls, {"height", "thickness"});
    reader.Read(walls, "height", city.wallHeight, Optional);
    reader.Read(walls, "thickness", city.wallThickness, Optional);
    KeepPositive(reader, walls.path + "/height", city.wallHeight, 3);
    KeepPositive(reader, walls.path + "/thickness", city.wallThickness, 1);
  }
  if (ReadPosition(reader, node, "tornadoStart", city.tornadoStart)) {
    WarnIfOutside(reader, city, ContentReader::MemberPath(node.path, "tornadoStart"),
                  city.tornadoStart);
  }
  if (ReadArea(reader, reader.Object(node, "sellArea", Required), city.sellArea)) {
    WarnIfOutside(reader, city, node.path + "/sellArea/position", city.sellArea.position);
  }
  if (auto converter = reader.Object(node, "converter", Required)) {
    reader.ExpectOnly(converter, {"position", "rotationY"});
    if (ReadPosition(reader, converter, "position", city.converterPosition)) {
      WarnIfOutside(reader, city, converter.path + "/position", city.converterPosition);
    }
    reader.Read(converter, "rotationY", city.converterRotationY, Optional);
  }
  if (auto upgrade = reader.Object(node, "upgradeArea", Optional)) {
    CityLayout::Area area;
    if (ReadArea(reader, upgrade, area)) city.upgradeArea = area;
  }
  for (const Node& b : reader.Elements(reader.Array(node, "buildings", Required))) {
    CityLayout::Building building;
    if (ReadBuilding(reader, b, city, building)) city.buildings.push_back(std::move(building));
  }
}

std::optional<LevelFile> ReadLevel(std::string name, std::string_view text, ContentReader& reader) {
  const Node root = reader.Parse(text);
  if (!root) return std::nullopt;
  LevelFile level;
  level.name = std::move(name);
  reader.ExpectOnly(
      root, {"template", "changeSolidColor", "cameraSolidColor", "changeSkyboxMaterial",
             "skyboxMaterial", "changeLightningSkyboxMaterial", "lightningSkyboxMaterial", "useFog",
             "fogSettings", "levelActor", "city"});
  // Without these three the level cannot be built; the rest have defaults.
  const auto levelNeeds = ContentReader::RequiredElse("level left out");
  bool buildable = reader.Read(root, "template", level.templateName, levelNeeds);

  reader.Read(root, "changeSolidColor", level.changeSolidColor, Optional);
  reader.Read(root, "cameraSolidColor", level.cameraSolidColor,
              level.changeSolidColor ? Required : Optional);
  reader.Read(root, "changeSkyboxMaterial", level.changeSkyboxMaterial, Optional);
  reader.Read(root, "skyboxMaterial", level.skyboxMaterial,
              level.changeSkyboxMaterial ? Required : Optional);
  reader.Read(root, "changeLightningSkyboxMaterial", level.changeLightningSkyboxMaterial, Optional);
  reader.Read(root, "lightningSkyboxMaterial", level.lightningSkyboxMaterial,
              level.changeLightningSkyboxMaterial ? Required : Optional);

  reader.Read(root, "useFog", level.useFog, Optional);
  if (auto fog = reader.Object(root, "fogSettings", level.useFog ? Required : Optional)) {
    ReadFog(reader, fog, level.fogSettings);
  }

  bool countGiven = false;
  const Node actor = reader.Object(root, "levelActor", levelNeeds);
  buildable = buildable && actor;
  if (actor) {
    reader.ExpectOnly(actor, {"IsTutorialLevel", "IsDarkLevel", "BuildingCount"});
    reader.Read(actor, "IsTutorialLevel", level.IsTutorialLevel, Optional);
    reader.Read(actor, "IsDarkLevel", level.IsDarkLevel, Optional);
    countGiven = reader.Read(actor, "BuildingCount", level.BuildingCount, Optional);
  }

  const Node city = reader.Object(root, "city", levelNeeds);
  buildable = buildable && city;
  if (city) ReadCity(reader, city, level.city);
  if (!buildable) {
    reader.Error("",
                 "level left out: it needs a template name, a levelActor object and a city "
                 "object");
    return std::nullopt;
  }

  // The progress counter finishes the level on the share of destroyed
  // buildings; a total that does not match the city would make that share
  // unreachable (or reached too early).
  const auto built = static_cast<std::int32_t>(level.city.buildings.size());
  if (built > 0 && level.BuildingCount != built) {
    if (countGiven) {
      reader.Warning("/levelActor/BuildingCount", "says " + std::to_string(level.BuildingCount) +
                                                      " but the city has " + std::to_string(built) +
                                                      " buildings; using " + std::to_string(built));
    }
    level.BuildingCount = built;
  }
  if (level.BuildingCount < 0) {
    reader.Invalid("/levelActor/BuildingCount", "a count of at least 0",
                   "number " + std::to_string(level.BuildingCount), "using 0");
    level.BuildingCount = 0;
  }
  return level;
}

}  // namespace

std::string LevelFile::FileName(const std::string& name) {
  return std::string(Folder) + "/" + name + ".json";
}

std::optional<LevelFile> LevelFile::Parse(std::string name, std::string_view text,
                                          ContentReader& reader) {
  return reader.Guarded<std::optional<LevelFile>>(
      [&] { return ReadLevel(std::move(name), text, reader); }, std::nullopt, "level left out");
}

std::optional<std::string> LevelFile::NameProblem(std::string_view name) {
  if (name.empty()) return "a level name";
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return "a level name without control characters";
  }
  if (name.front() == '/' || name.front() == '\\') {
    return "a level name inside the levels folder (not an absolute path)";
  }
  for (const std::filesystem::path& part : std::filesystem::path(name)) {
    if (part == "..") return "a level name inside the levels folder (no \"..\" part)";
  }
  return std::nullopt;
}

std::optional<LevelFile> LevelFile::Load(const std::string& name, ContentReport& report,
                                         bool& fileExists) {
  // The lists refuse such names where they are listed; nothing is opened for one.
  fileExists = false;
  if (NameProblem(name)) return std::nullopt;
  ContentFile::Result file =
      ContentFile::Read(std::string(Folder) + "/" + name, ContentFile::kMaxLevelBytes);
  fileExists = file.outcome != ContentFile::Outcome::Missing;
  ContentReader reader(FileName(name), report);
  if (file.outcome == ContentFile::Outcome::Refused) {
    reader.Error("", file.problem + "; level left out");
    return std::nullopt;
  }
  if (file.outcome == ContentFile::Outcome::Missing) return std::nullopt;
  return Parse(name, file.text, reader);
}

}  // namespace Content
