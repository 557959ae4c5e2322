/*
 * Formats the current World's time at a fixed width, or zero when there is no World.
 */
#include "app/ConsoleStamp.hpp"

#include <cstdio>

#include "platform/core/World.hpp"

namespace App {

std::string ConsoleStamp::Now() {
  const double t = Platform::World::HasCurrent() ? Platform::World::Current().time().time : 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "[%7.2fs] ", t);
  return text;
}

}  // namespace App
