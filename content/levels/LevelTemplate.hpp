#pragma once
// Turns a level file into the level's template: a recipe whose root object
// is named after the template and carries the GameLevelActor with the file's
// settings. The city is built under the root from the file's CityLayout by
// the city builders; until they exist the root stands alone.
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
