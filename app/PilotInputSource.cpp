/*
 * Hands the planned events over in planning order, each of them once.
 */
#include "app/PilotInputSource.hpp"

namespace App {

void PilotInputSource::Poll(const Platform::World&, std::vector<Platform::InputEvent>& out) {
  out.insert(out.end(), planned_.begin(), planned_.end());
  planned_.clear();
}

}  // namespace App
