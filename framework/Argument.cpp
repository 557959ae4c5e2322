/*
 * Produces the InvalidCastError raised when an event argument is read as something it does not
 * hold. TypeText names the held value for two of the throwers, and all three end in a throw, so
 * control does not return from them.
 */
#include "framework/Argument.hpp"

#include "platform/core/TypeName.hpp"

namespace Vantorel::ManagerFramework {

std::string Argument::TypeText() const {
  switch (kind_) {
    case Kind::Bool:
      return "bool";
    case Kind::Int:
      return "int";
    case Kind::Float:
      return "float";
    case Kind::Record:
      break;
  }
  // Tested before type_ is dereferenced, so a null record is reported simply as null.
  if (value_.record == nullptr) return "null";
  return (readOnly_ ? "const " : "") + Platform::TypeNameOf(*type_->type);
}

void Argument::ThrowWrongType(const char* wanted) const {
  throw InvalidCastError("Event argument holds " + TypeText() + ", read as " + wanted +
                         ": read it as the type its publisher sends.");
}

void Argument::ThrowWrongRecord(const std::type_info& wanted, bool wantedMutable) const {
  std::string target = Platform::TypeNameOf(wanted);
  // A const record read as mutable gets its own hint, to add const; a read that is already const
  // falls through to the general message.
  if (kind_ == Kind::Record && readOnly_ && wantedMutable) {
    throw InvalidCastError("Event argument holds const " + Platform::TypeNameOf(*type_->type) +
                           ", read as mutable " + target + ": read it as const " + target + ".");
  }
  throw InvalidCastError("Event argument holds " + TypeText() + ", read as " + target +
                         ": read it as the type its publisher sends.");
}

void Argument::ThrowNullRecord(const std::type_info& wanted) {
  throw InvalidCastError("Event argument is a null reference, read as " +
                         Platform::TypeNameOf(wanted) + "&: read it as a pointer and test it.");
}

}  // namespace Vantorel::ManagerFramework
