// Temporary entry point while the layers come up; replaced by the real
// command line in app/.
#include <cstdio>

#include "platform/core/World.hpp"

int main() {
  Platform::World world;
  world.StepFrames(300);
  std::printf("ran %d frames\n", world.time().frameCount);
  return 0;
}
