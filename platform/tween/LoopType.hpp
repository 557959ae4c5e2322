#pragma once
// How a looping tween goes from one loop to the next.
#include <cstdint>

namespace Platform {

enum class LoopType : uint8_t {
  Restart,      // every loop runs start -> end again
  Yoyo,         // odd loops run end -> start (the ease runs backwards too)
  Incremental,  // every loop adds the start-to-end change once more; sequences restart
};

}  // namespace Platform
