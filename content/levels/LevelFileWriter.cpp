/*
 * Turns a level into the JSON text of a level file, built by joining strings so that key order,
 * indentation and number format stay fixed. Small helpers format single values, ObjectLines lays
 * out the nested objects, and Write puts them together from the top level down to the city.
 * WriteChecked runs that text through the level reader and writes the result again, handing the
 * text out only when nothing was reported and both texts match. Nothing here touches the disk.
 */
#include "content/levels/LevelFileWriter.hpp"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/core/NumberText.hpp"

namespace Content {

namespace {

// Shortest decimal text that reads back as the same float; whole numbers
// without a fraction ("10", not "10.0"), as the hand-written files have them.
std::string Number(float value) {
  // Negative zero compares equal to 0, so this assignment replaces it with plain zero.
  if (value == 0) value = 0;  // no "-0"
  return Platform::ShortestText(value);
}

std::string Number(std::int32_t value) {
  return std::to_string(value);
}

std::string Bool(bool value) {
  return value ? "true" : "false";
}

// A JSON string with the escapes JSON needs.
std::string Text(const std::string& value) {
  // dump() adds the quotes as well, and throws when the string is not valid UTF-8.
  return nlohmann::json(value).dump();
}

std::string Floats(std::initializer_list<float> values) {
  std::string out = "[";
  for (float v : values) {
    // A length above 1 means a value already follows the bracket, so 1 and 2.5 give "[1, 2.5]".
    if (out.size() > 1) out += ", ";
    out += Number(v);
  }
  return out + "]";
}

std::string Vec3(const Platform::Vector3& v) {
  return Floats({v.x, v.y, v.z});
}
std::string Vec2(const Platform::Vector2& v) {
  return Floats({v.x, v.y});
}
std::string Colour(const Platform::Color& c) {
  return Floats({c.r, c.g, c.b, c.a});
}

// Compares exactly, field by field. A new fog field must be added here and in Fog, or a level with
// fog off loses it without WriteChecked noticing.
bool IsDefault(const Vantorel::Models::FogSettings& fog) {
  const Vantorel::Models::FogSettings d;
  return fog.fogMode == d.fogMode && fog.fogColor.r == d.fogColor.r &&
         fog.fogColor.g == d.fogColor.g && fog.fogColor.b == d.fogColor.b &&
         fog.fogColor.a == d.fogColor.a && fog.fogDensity == d.fogDensity &&
         fog.fogStartDistance == d.fogStartDistance && fog.fogEndDistance == d.fogEndDistance;
}

// Lines of one JSON object at the given indentation; Close() joins them.
class ObjectLines {
 public:
  // The indent is that of the closing brace; members stand two spaces deeper.
  explicit ObjectLines(int indent) : indent_(indent) {}
  // The value goes in as it is, so it must already be JSON; plain strings have to pass through
  // Text first.
  void Add(std::string_view key, const std::string& value) {
    lines_.push_back(std::string(indent_ + 2, ' ') + Text(std::string(key)) + ": " + value);
  }
  std::string Close() const {
    std::string out = "{\n";
    for (size_t i = 0; i < lines_.size(); ++i) {
      out += lines_[i];
      out += i + 1 < lines_.size() ? ",\n" : "\n";
    }
    return out + std::string(indent_, ' ') + "}";
  }

 private:
  int indent_;
  std::vector<std::string> lines_;
};

std::string Area(const CityLayout::Area& area) {
  return "{\"position\": " + Vec3(area.position) + ", \"size\": " + Vec2(area.size) + "}";
}

std::string Building(const CityLayout::Building& b) {
  std::string out = "{\"position\": " + Vec3(b.position) + ", \"size\": " + Vec3(b.size) +
                    ", \"power\": " + Number(b.power) + ", \"pieces\": [" + Number(b.pieces[0]) +
                    ", " + Number(b.pieces[1]) + ", " + Number(b.pieces[2]) + "]";
  // An empty type is left out because the reader would warn that it is not a size class.
  if (!b.type.empty()) out += ", \"type\": " + Text(b.type);
  return out + "}";
}

// The fixed indents fit the one place this is used: City's members stand at 4 spaces, so buildings
// get 6 and the closing bracket 4.
std::string Buildings(const std::vector<CityLayout::Building>& buildings) {
  if (buildings.empty()) return "[]";
  std::string out = "[\n";
  for (size_t i = 0; i < buildings.size(); ++i) {
    out += "      " + Building(buildings[i]);
    out += i + 1 < buildings.size() ? ",\n" : "\n";
  }
  return out + "    ]";
}

std::string Fog(const Vantorel::Models::FogSettings& fog) {
  ObjectLines lines(2);
  lines.Add("fogMode", Number(static_cast<std::int32_t>(fog.fogMode)));
  lines.Add("fogColor", Colour(fog.fogColor));
  lines.Add("fogDensity", Number(fog.fogDensity));
  lines.Add("fogStartDistance", Number(fog.fogStartDistance));
  lines.Add("fogEndDistance", Number(fog.fogEndDistance));
  return lines.Close();
}

std::string City(const CityLayout& city) {
  ObjectLines lines(2);
  lines.Add("ground", "{\"size\": " + Vec2(city.groundSize) + "}");
  lines.Add("walls", "{\"height\": " + Number(city.wallHeight) +
                         ", \"thickness\": " + Number(city.wallThickness) + "}");
  lines.Add("tornadoStart", Vec3(city.tornadoStart));
  lines.Add("sellArea", Area(city.sellArea));
  lines.Add("converter", "{\"position\": " + Vec3(city.converterPosition) +
                             ", \"rotationY\": " + Number(city.converterRotationY) + "}");
  if (city.upgradeArea) lines.Add("upgradeArea", Area(*city.upgradeArea));
  lines.Add("buildings", Buildings(city.buildings));
  return lines.Close();
}

}  // namespace

std::string LevelFileWriter::Write(const LevelFile& level) {
  ObjectLines lines(0);
  lines.Add("template", Text(level.templateName));
  lines.Add("changeSolidColor", Bool(level.changeSolidColor));
  // With the flag off the colour is dropped, and reading the file gives the default colour.
  if (level.changeSolidColor) lines.Add("cameraSolidColor", Colour(level.cameraSolidColor));
  // A material that is named but switched off is still written, so its name survives a round trip.
  if (level.changeSkyboxMaterial || !level.skyboxMaterial.empty()) {
    lines.Add("changeSkyboxMaterial", Bool(level.changeSkyboxMaterial));
    lines.Add("skyboxMaterial", Text(level.skyboxMaterial));
  }
  if (level.changeLightningSkyboxMaterial || !level.lightningSkyboxMaterial.empty()) {
    lines.Add("changeLightningSkyboxMaterial", Bool(level.changeLightningSkyboxMaterial));
    lines.Add("lightningSkyboxMaterial", Text(level.lightningSkyboxMaterial));
  }
  lines.Add("useFog", Bool(level.useFog));
  if (level.useFog || !IsDefault(level.fogSettings))
    lines.Add("fogSettings", Fog(level.fogSettings));
  lines.Add("levelActor", "{\"IsTutorialLevel\": " + Bool(level.IsTutorialLevel) +
                              ", \"IsDarkLevel\": " + Bool(level.IsDarkLevel) +
                              ", \"BuildingCount\": " + Number(level.BuildingCount) + "}");
  lines.Add("city", City(level.city));
  return lines.Close() + "\n";
}

// On failure the result is empty and `problem` says why. For example, a BuildingCount of 5 over 3
// buildings is read back as 3, so that level is refused.
std::string LevelFileWriter::WriteChecked(const LevelFile& level, std::string& problem) {
  problem.clear();
  const std::string text = Write(level);
  ContentReport report;
  ContentReader reader(LevelFile::FileName(level.name), report);
  const std::optional<LevelFile> read = LevelFile::Parse(level.name, text, reader);
  // Checked before the missing result, since a report names the actual cause.
  if (!report.problems().empty()) {
    problem = "the reader reports: " + report.problems().front().Text();
    return {};
  }
  if (!read) {
    problem = "the reader could not read the written text";
    return {};
  }
  // Comparing texts covers only what Write puts out; a value it leaves out cannot show up as a
  // difference.
  if (Write(*read) != text) {
    problem = "the level read back differs from the level written";
    return {};
  }
  return text;
}

}  // namespace Content
