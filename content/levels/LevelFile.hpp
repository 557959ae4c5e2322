#pragma once
// One level file (content/data/levels/<Name>.json) as read: the level asset's
// look, its template's name, the level actor's settings and the city.
// The asset's name is the file's name without ".json".
//
// Reading never fails the game: a member of the wrong type keeps its default
// and is reported; a building that cannot be used is left out and reported;
// only a file that is not a JSON object gives no level at all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/levels/FogSettings.hpp"
#include "content/levels/CityLayout.hpp"
#include "content/loading/ContentReader.hpp"
#include "platform/camera/Color.hpp"

namespace Content {

class LevelFile {
 public:
  // Resource folder of the level files, below the content folder.
  static constexpr std::string_view Folder = "levels";

  std::string name;
  // The template's own name. "_Level 1" marks the game's first lesson, whose
  // set-up resets the bought upgrades.
  std::string templateName;

  bool changeSolidColor = false;
  Platform::Color cameraSolidColor{0.0f, 0.0f, 0.0f, 1.0f};
  bool changeSkyboxMaterial = false;
  std::string skyboxMaterial;
  bool changeLightningSkyboxMaterial = false;
  std::string lightningSkyboxMaterial;
  bool useFog = false;
  Vantorel::Models::FogSettings fogSettings;

  // The level actor on the template's root.
  bool IsTutorialLevel = false;
  bool IsDarkLevel = false;
  // The progress counter's total; when the city lists buildings it is their
  // number (a different authored value is corrected and reported).
  std::int32_t BuildingCount = 0;

  CityLayout city;

  // Reads the text of the level file `name`; problems go to the reader's
  // report. Nothing when the text is not a JSON object.
  static std::optional<LevelFile> Parse(std::string name, std::string_view text,
                                        ContentReader& reader);
  // Loads "levels/<name>" from the content folder. Nothing (and no report)
  // when there is no such file: the caller knows who asked for it.
  static std::optional<LevelFile> Load(const std::string& name, ContentReport& report,
                                       bool& fileExists);
  // "levels/<name>.json"
  static std::string FileName(const std::string& name);
  // What a usable level name is, when `name` is not one: a file name below
  // the levels folder, not empty, without control characters (a NUL would
  // make the file system see a shorter name), not absolute and without a
  // ".." part. Nothing when the name is fine.
  static std::optional<std::string> NameProblem(std::string_view name);
};

}  // namespace Content
