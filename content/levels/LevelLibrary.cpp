/*
 * Resolves the listed level names to shared assets and keeps them for the game. Load reads the
 * list file, then runs each entry of the three lists through Resolve, which loads a level file the
 * first time its name comes up and answers later listings from assets_ or missing_. A usable level
 * goes into files_ and assets_ together, so the two maps hold the same names. AssignTo hands the
 * finished lists to a LevelManager, so it is of use only on a library that Load has filled.
 */
#include "content/levels/LevelLibrary.hpp"

#include "base/levels/LevelManager.hpp"
#include "content/levels/LevelListFile.hpp"
#include "content/levels/LevelTemplate.hpp"
#include "platform/core/PrintableText.hpp"
#include "platform/render/Material.hpp"

namespace Content {

namespace {

// A sky box material named in a level file. The name is all a file says;
// the renderer finds the sky's look by it. No name, no material.
std::shared_ptr<Platform::Material> NamedMaterial(const std::string& name) {
  return name.empty() ? nullptr : Platform::Material::Create(name);
}

// The level asset as the file describes it.
std::shared_ptr<Game::Helpers::GameLevel> MakeAsset(const std::shared_ptr<const LevelFile>& file) {
  auto level = std::make_shared<Game::Helpers::GameLevel>(file->name);
  // The template gets the same shared file that files_ holds, so the record is not copied and
  // outlives the library if a template is still in use.
  level->prefab_Level = LevelTemplate::Make(file);
  level->changeSolidColor = file->changeSolidColor;
  level->cameraSolidColor = file->cameraSolidColor;
  level->changeSkyboxMaterial = file->changeSkyboxMaterial;
  level->skyboxMaterial = NamedMaterial(file->skyboxMaterial);
  level->changeLightningSkyboxMaterial = file->changeLightningSkyboxMaterial;
  level->lightningSkyboxMaterial = NamedMaterial(file->lightningSkyboxMaterial);
  level->useFog = file->useFog;
  level->fogSettings = file->fogSettings;
  return level;
}

}  // namespace

std::shared_ptr<Game::Helpers::GameLevel> LevelLibrary::Resolve(const std::string& name,
                                                                const std::string& listPath,
                                                                ContentReport& report) {
  const std::string listFile(LevelListFile::FileName);
  if (auto it = assets_.find(name); it != assets_.end()) return it->second;
  // The entry's value tells whether a file was there but could not be used, which picks the
  // message below. A fileless name listed in two lists is thus loaded once and reported twice,
  // each time at its own listPath.
  auto missing = missing_.find(name);
  bool exists = missing != missing_.end() && missing->second;
  if (missing == missing_.end()) {
    std::optional<LevelFile> file = LevelFile::Load(name, report, exists);
    if (file) {
      auto shared = std::make_shared<const LevelFile>(std::move(*file));
      files_[name] = shared;
      return assets_[name] = MakeAsset(shared);
    }
    missing_[name] = exists;
  }
  if (exists) {
    report.Error(listFile, listPath,
                 "level \"" + Platform::PrintableText(name) + "\" cannot be used (see " +
                     Platform::PrintableText(LevelFile::FileName(name)) +
                     "); left out of the list");
  } else {
    report.Error(listFile, listPath,
                 "names level \"" + Platform::PrintableText(name) + "\", but there is no file " +
                     Platform::PrintableText(LevelFile::FileName(name)) + "; left out of the list");
  }
  return nullptr;
}

LevelLibrary LevelLibrary::Load(ContentReport& report) {
  LevelLibrary library;
  const LevelListFile lists = LevelListFile::Load(report);
  auto fill = [&](const std::vector<LevelListFile::Entry>& entries, LevelList& out) {
    for (const auto& entry : entries) {
      // Levels keep the order of the list file; a null from Resolve has already been reported, so
      // the entry is just skipped.
      if (auto level = library.Resolve(entry.name, entry.path, report))
        out.push_back(std::move(level));
    }
  };
  fill(lists.tutorialLevels, library.tutorialLevels);
  fill(lists.orderedLevels, library.orderedLevels);
  fill(lists.randomLevels, library.randomLevels);
  // Tutorial levels are played once each; after them the game needs an
  // ordered or a random level, or it would start play with no level built.
  if (library.orderedLevels.empty() && library.randomLevels.empty()) {
    report.Error(std::string(LevelListFile::FileName), "",
                 "no ordered and no random level can be played, so the game has nothing to play "
                 "after the tutorial; name at least one level with a usable file in "
                 "\"orderedLevels\" or \"randomLevels\"");
  }
  return library;
}

// The pointer refers to the record shared with the level's template and stays valid at least as
// long as this library. Names that were left out give null, as do names that were not listed.
const LevelFile* LevelLibrary::File(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? nullptr : it->second.get();
}

std::vector<std::string> LevelLibrary::LeftOut() const {
  std::vector<std::string> names;
  for (const auto& [name, exists] : missing_) names.push_back(name);
  return names;
}

// Copies the lists but not the levels: the manager and this library point to the same assets.
void LevelLibrary::AssignTo(Vantorel::Managers::LevelManager& levels) const {
  levels.tutorialLevels = tutorialLevels;
  levels.orderedLevels = orderedLevels;
  levels.randomLevels = randomLevels;
}

}  // namespace Content
