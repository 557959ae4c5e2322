#pragma once
// The concrete level asset of this game. It adds nothing to Level; the
// content loader makes one per level file.
#include <string>

#include "base/levels/Level.hpp"

namespace Game::Helpers {

class GameLevel final : public Vantorel::Helpers::Level {
 public:
  explicit GameLevel(std::string name) : Level(std::move(name)) {}
};

}  // namespace Game::Helpers
