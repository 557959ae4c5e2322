#pragma once
// DebugKeys: developer keys for scripted and test runs, while a level is
// being played: L completes it, K fails it (LevelManager's debug endings,
// so the result menu follows at once). An input script can so play a level
// through the menus before anyone steers the tornado.
#include <ostream>

#include "platform/core/Component.hpp"

namespace App {

class DebugKeys : public Platform::Component {
 public:
  std::ostream* out = nullptr;

  void Update() override;
};

}  // namespace App
