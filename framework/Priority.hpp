#pragma once
// The three tiers of a manager's event bus. High handlers run before Medium
// before Low; any other value is filed under Medium (and logged as its number).
#include <cstdint>
#include <string>

namespace Vantorel::ManagerFramework {

enum class Priority : int32_t { Low = -1, Medium = 0, High = 1 };

// "Low", "Medium", "High"; the number for any other value.
std::string PriorityName(Priority priority);

}  // namespace Vantorel::ManagerFramework
