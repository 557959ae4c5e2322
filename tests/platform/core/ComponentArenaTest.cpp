// The component arena under AddressSanitizer: a freed component slot is
// poisoned until it is handed out again, so a use after destruction is
// reported instead of reading stale memory. Without the sanitizer there is
// nothing to see, and the test says so.
#include <gtest/gtest.h>

#include "platform/core/World.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define ARENA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARENA_TEST_ASAN 1
#endif
#endif

using namespace Platform;

namespace {

struct Counter : Component {
  int value = 7;
};

#ifdef ARENA_TEST_ASAN
// Reads the component through a pointer kept past its destruction.
int ReadAfterDestruction(bool wholeObject) {
  World world;
  GameObject& object = world.CreateGameObject("o");
  Counter& counter = object.AddComponent<Counter>();
  volatile int* kept = &counter.value;
  if (wholeObject) {
    world.Destroy(object);
  } else {
    world.Destroy(counter);
  }
  world.Step();
  // Something else of the same size made meanwhile must not take the slot.
  world.CreateGameObject("other").AddComponent<Counter>();
  return *kept;
}
#endif

TEST(ComponentArenaTest, AUseOfADestroyedComponentIsReported) {
#ifndef ARENA_TEST_ASAN
  GTEST_SKIP() << "only an AddressSanitizer build can see the use";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(ReadAfterDestruction(false), "use-after-poison");
  EXPECT_DEATH(ReadAfterDestruction(true), "use-after-poison");
#endif
}

}  // namespace
