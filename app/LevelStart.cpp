#include "app/LevelStart.hpp"

#include <exception>
#include <set>
#include <vector>

#include "base/levels/LevelChoice.hpp"
#include "platform/storage/PreferenceStore.hpp"

namespace App {

namespace {

using Content::LevelLibrary;
using Vantorel::Helpers::LevelChoice;
using Vantorel::Helpers::LevelPick;
using Vantorel::Helpers::LevelSource;

constexpr const char* kProgressKey = "__ENTITY(GameData)#default";
// How far past the lists a random level is looked for: each index draws a
// level of the list with the same chance, so a list of hundreds of levels
// still meets every one of them long before this.
constexpr std::int32_t kRandomSearch = 1 << 20;

std::vector<std::string> NamesOf(const LevelLibrary::LevelList& list) {
  std::vector<std::string> names;
  for (const auto& level : list) names.push_back(level ? level->name() : std::string());
  return names;
}

int PositionOf(const LevelLibrary::LevelList& list, const std::string& name) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] && list[i]->name() == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::optional<LevelStart::Found> LevelStart::Find(const LevelLibrary& levels,
                                                  const std::string& name) {
  const auto tutorials = static_cast<std::int32_t>(levels.tutorialLevels.size());
  const auto ordered = static_cast<std::int32_t>(levels.orderedLevels.size());
  if (int p = PositionOf(levels.tutorialLevels, name); p >= 0) return Found{p, "tutorial"};
  if (int p = PositionOf(levels.orderedLevels, name); p >= 0)
    return Found{tutorials + p, "ordered"};
  const int p = PositionOf(levels.randomLevels, name);
  if (p < 0) return std::nullopt;
  const std::vector<std::string> names = NamesOf(levels.randomLevels);
  const std::vector<std::string> none;
  // The names are compared, not positions: a name listed twice in the
  // random list is found at whichever place the draw falls on.
  for (std::int32_t i = tutorials + ordered; i < tutorials + ordered + kRandomSearch; ++i) {
    const LevelPick pick = LevelChoice::Choose(i, tutorials, ordered, names, &none);
    if (pick.source == LevelSource::Random && names[static_cast<size_t>(pick.position)] == name)
      return Found{i, "random"};
  }
  return std::nullopt;
}

std::string LevelStart::Names(const LevelLibrary& levels) {
  std::string text;
  std::set<std::string> seen;
  for (const auto* list : {&levels.tutorialLevels, &levels.orderedLevels, &levels.randomLevels}) {
    for (const auto& level : *list) {
      if (!level || !seen.insert(level->name()).second) continue;
      text += (text.empty() ? "" : ", ") + level->name();
    }
  }
  return text.empty() ? "(none)" : text;
}

bool LevelStart::WriteProgress(const std::filesystem::path& storeFile, std::int32_t index,
                               std::string& error) {
  try {
    auto store = Platform::PreferenceStore::OpenFile(storeFile);
    store->Set(kProgressKey, "{\"Level\":" + std::to_string(index) + ",\"LastLevels\":[]}");
    store->Commit();
    const bool unsaved = store->HasUnsavedProgress();
    store->Close();
    if (unsaved) {
      error = "the progress could not be written to " + storeFile.string();
      return false;
    }
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace App
