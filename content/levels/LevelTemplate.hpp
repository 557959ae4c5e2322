#pragma once
// Turns a level file into the level's template: a recipe that builds the
// whole city of the file under one root, named after the template.
//
//   "<template>"    GameLevelActor (the file's level actor settings)
//     "Ground", "Wall N/E/S/W"   (GroundTemplate)
//     "Buildings"   BuildingPlacer; one "Building <i>" per listed building
//                   (BuildingTemplate)
//     "Converter", "SellArea", "UpgradeArea" if the file has one
//                   (SellingTemplate)
//     "Tornado"     at the start point (TornadoTemplate)
//     "Progress"    ProgressActor
//
// The tornado and the progress counter belong to the level, not to the
// permanent scene: the level is rebuilt for every attempt, so each one
// starts with a fresh, unarmed tornado at its own start point (nothing in
// the tornado's logic ever resets it) and a counter that reads this level's
// BuildingCount before its first frame.
#include <memory>

#include "content/levels/LevelFile.hpp"
#include "platform/core/Template.hpp"

namespace Content {

class LevelTemplate {
 public:
  // The template keeps the file alive for as long as it is used.
  static Platform::Template Make(std::shared_ptr<const LevelFile> file);
};

}  // namespace Content
