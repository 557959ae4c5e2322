/*
 * Turns the name of a look into a CityLook, starting from the struct's defaults and changing the
 * sky, fog and darkness. Names match exactly, in lower case; another name gives nullopt, which the
 * option parser reports as a usage error.
 */
#include "tools/levelgen/CityLooks.hpp"

namespace LevelGen {

namespace {

CityLook Foggy(Platform::Color sky, Platform::Color fog, float start, bool dark = false) {
  CityLook look;
  look.sky = sky;
  look.fog = true;
  look.fogColor = fog;
  look.fogStart = start;
  look.dark = dark;
  return look;
}

}  // namespace

std::optional<CityLook> CityLooks::Named(std::string_view name) {
  if (name == "day") return CityLook{};
  if (name == "haze") return Foggy({0.62f, 0.74f, 0.88f, 1}, {0.7f, 0.78f, 0.86f, 1}, 60);
  if (name == "dusk") return Foggy({0.95f, 0.62f, 0.45f, 1}, {0.9f, 0.62f, 0.5f, 1}, 50);
  if (name == "mist") return Foggy({0.7f, 0.72f, 0.75f, 1}, {0.72f, 0.74f, 0.77f, 1}, 25);
  if (name == "night") return Foggy({0.08f, 0.1f, 0.22f, 1}, {0.1f, 0.12f, 0.25f, 1}, 40, true);
  return std::nullopt;
}

const char* CityLooks::Names() {
  // Quoted in the --look error message, so it has to keep in step with the names that Named
  // accepts.
  return "day, haze, dusk, mist, night";
}

}  // namespace LevelGen
