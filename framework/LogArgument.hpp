#pragma once
// The optional argument of a framework log entry: none, a text, or an event's
// argument array (whose text form names the array's type, not its elements).
// Two pointers, built for free at every call site; the text is only made when
// logging is on.
#include <string>
#include <string_view>

namespace Vantorel::ManagerFramework {

class Arguments;

class LogArgument {
 public:
  constexpr LogArgument() noexcept = default;
  constexpr LogArgument(std::nullptr_t) noexcept {}
  LogArgument(const Arguments& arguments) noexcept : object_(&arguments), text_(&ArgumentsText) {}
  // The text must outlive the Log call.
  LogArgument(const std::string_view& text) noexcept : object_(&text), text_(&ViewText) {}

  bool IsNone() const noexcept { return object_ == nullptr; }
  // The argument's default text form ("" for none).
  std::string Text() const { return object_ ? text_(object_) : std::string(); }

 private:
  static std::string ArgumentsText(const void* arguments);
  static std::string ViewText(const void* view) {
    return std::string(*static_cast<const std::string_view*>(view));
  }
  const void* object_ = nullptr;
  std::string (*text_)(const void*) = nullptr;
};

}  // namespace Vantorel::ManagerFramework
