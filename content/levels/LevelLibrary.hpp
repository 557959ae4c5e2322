#pragma once
// The game's levels as the content defines them: the three lists of
// levels/levelLists.json, each name resolved to its level file and made into
// a GameLevel asset with its template. A name listed twice (in one list or
// in several) is one shared asset.
//
// A listed name without a usable file is reported at its place in the list
// file and left out of that list, so the rest of the game still plays.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/levels/Level.hpp"
#include "content/levels/LevelFile.hpp"
#include "content/loading/ContentReport.hpp"
#include "game/levels/GameLevel.hpp"

namespace Vantorel::Managers {
class LevelManager;
}

namespace Content {

class LevelLibrary {
 public:
  using LevelList = std::vector<std::shared_ptr<Vantorel::Helpers::Level>>;

  LevelList tutorialLevels;
  LevelList orderedLevels;
  LevelList randomLevels;

  // Reads the list file and every level it names from the content folder.
  static LevelLibrary Load(ContentReport& report);

  // The file a level asset was made from, or null.
  const LevelFile* File(const std::string& name) const;
  // The listed names that had no usable file and were left out, by name.
  std::vector<std::string> LeftOut() const;
  // Distinct level assets.
  size_t LevelCount() const { return files_.size(); }
  // Gives the three lists to the scene's LevelManager.
  void AssignTo(Vantorel::Managers::LevelManager& levels) const;

 private:
  // The asset for `name`, loading it on first use; null (reported at
  // `listPath`) when there is no usable file.
  std::shared_ptr<Game::Helpers::GameLevel> Resolve(const std::string& name,
                                                    const std::string& listPath,
                                                    ContentReport& report);

  std::map<std::string, std::shared_ptr<const LevelFile>> files_;
  std::map<std::string, std::shared_ptr<Game::Helpers::GameLevel>> assets_;
  // Names already found unusable: reported once per listing, loaded once.
  std::map<std::string, bool> missing_;
};

}  // namespace Content
