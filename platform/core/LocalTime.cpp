/*
 * Formats the current time in the local zone; a result longer than 63 characters comes back as
 * empty text.
 */
#include "platform/core/LocalTime.hpp"

#include <ctime>

namespace Platform {

std::string FormatLocalTime(const char* strftimeFormat) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  size_t n = std::strftime(text, sizeof text, strftimeFormat, &local);
  return std::string(text, n);
}

}  // namespace Platform
