/*
 * Keeps the Arguments include out of the header, which only forward-declares that class.
 */
#include "framework/LogArgument.hpp"

#include "framework/Arguments.hpp"
#include "platform/core/TypeName.hpp"

namespace Vantorel::ManagerFramework {

std::string LogArgument::ArgumentsText(const void*) {
  return Platform::TypeName<Arguments>();
}

}  // namespace Vantorel::ManagerFramework
