#include "framework/Priority.hpp"

namespace Vantorel::ManagerFramework {

std::string PriorityName(Priority priority) {
  // Names kept as they stand: subscription log lines show them.
  switch (priority) {
    case Priority::Low:
      return "Low";
    case Priority::Medium:
      return "Medium";
    case Priority::High:
      return "High";
  }
  return std::to_string(static_cast<int32_t>(priority));
}

}  // namespace Vantorel::ManagerFramework
