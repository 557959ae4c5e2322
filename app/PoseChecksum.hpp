#pragma once
// One number for where everything is: a 64-bit FNV-1a hash over every game
// object (in creation order, inactive ones included) of its name, whether it
// is active, and the exact bits of its world position, rotation and scale.
// Two runs that agree on it at a frame have every tornado, piece, bill and
// camera in the same place to the last bit; a replay that drifts by one
// float differs.
//
// The program's own objects (the reporters, the autopilot, the replay's
// debug keys) are left out through `skip`: a recorded autopilot run and its
// replay have different ones and the same game.
#include <cstdint>
#include <string>
#include <unordered_set>

namespace Platform {
class GameObject;
class World;
}  // namespace Platform

namespace App {

class PoseChecksum {
 public:
  static std::uint64_t Of(const Platform::World& world,
                          const std::unordered_set<const Platform::GameObject*>& skip);
  // 16 lower-case hex digits, as input scripts write it.
  static std::string Text(std::uint64_t checksum);
};

}  // namespace App
