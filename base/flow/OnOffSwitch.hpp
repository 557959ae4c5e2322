#pragma once
#include <cstdint>

namespace Vantorel::Helpers {

// A scene setting that reads better than a bool in the editor.
enum class OnOffSwitch : std::int32_t { Off = 0, On = 1 };

}  // namespace Vantorel::Helpers
