#pragma once
// Thrown when an event argument is read as a type it does not hold (a bool
// read as a float, a record read as the wrong record class): the handler asked
// for something the publisher never sent, which is a programming error.
#include <stdexcept>

namespace Vantorel::ManagerFramework {

class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Vantorel::ManagerFramework
