// A replay file (the input script a test or the autopilot plays) from any
// bytes: parsing must log bad lines and never crash or hang, and what it
// keeps is in time order and writes back to text that reads the same.
#include "fuzz/FuzzInput.hpp"
#include "platform/input/InputScript.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Platform::InputScript script = Platform::InputScript::Parse(Fuzz::Text(data, size), "fuzz");
  const auto& events = script.events();
  for (std::size_t i = 1; i < events.size(); ++i) {
    if (events[i].at < events[i - 1].at) __builtin_trap();
  }
  if (!(Platform::InputScript::Parse(script.ToText(), "fuzz again") == script)) __builtin_trap();
  return 0;
}
