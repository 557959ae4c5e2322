#pragma once
#include <string>

namespace Platform {

// The current local date and time in a strftime format ("%Y%m%d-%H%M%S").
std::string FormatLocalTime(const char* strftimeFormat);

}  // namespace Platform
