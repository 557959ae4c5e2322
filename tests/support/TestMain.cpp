// Test entry point shared by every test program: the platform log stays quiet on
// stderr unless CYCLONE_TEST_LOG is set, so test output shows only failures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("CYCLONE_TEST_LOG")) Platform::Debug::SetStderrMuted(true);
  return RUN_ALL_TESTS();
}
