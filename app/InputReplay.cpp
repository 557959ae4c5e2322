/*
 * Loads a recorded input script, plugs it into a World and works out how many frames a run needs
 * to play it. Read vets the path before parsing. Attach moves the script into the input source, so
 * a caller that also needs FramesFor must call it first or keep a copy.
 */
#include "app/InputReplay.hpp"

#include <cmath>
#include <limits>
#include <system_error>

#include "app/DebugKeys.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/input/ScriptedInputSource.hpp"

namespace App {

std::optional<Platform::InputScript> InputReplay::Read(const std::filesystem::path& path,
                                                       std::string& error) {
  std::error_code ec;
  // status() follows links, so a link to a regular file passes, while a directory or a FIFO is
  // refused before Load opens it.
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    error = "cannot find the input script " + path.string();
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = "the input script " + path.string() + " is not a file";
    return std::nullopt;
  }
  const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
  if (ec || bytes > kMaxFileBytes) {
    error = "the input script " + path.string() + " is larger than " +
            std::to_string(kMaxFileBytes / (1024 * 1024)) + " MB";
    return std::nullopt;
  }
  std::optional<Platform::InputScript> script = Platform::InputScript::Load(path);
  if (!script) error = "cannot read the input script " + path.string();
  return script;
}

void InputReplay::Attach(Platform::World& world, Platform::InputScript script, std::ostream* out) {
  const Platform::Screen& screen = Platform::Screen::Of(world);
  auto& source =
      Platform::InputService::Of(world).AddSource<Platform::ScriptedInputSource>(std::move(script));
  source.SetTargetScreenSize(
      {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())});
  Platform::GameObject& keys = world.CreateGameObject("DebugKeys");
  // Without this the debug keys would go away with the scene they were created in.
  world.KeepAcrossScenes(keys);
  keys.AddComponent<DebugKeys>().out = out;
}

int InputReplay::FramesFor(const Platform::InputScript& script, float frameSeconds) {
  // The last event is taken as the latest, so events must be in time order.
  const double last = script.empty() ? 0.0 : script.events().back().at;
  const double frames = script.clock() == Platform::InputClock::Frames ? last : last / frameSeconds;
  // Adds two seconds of frames after the last event. At 0.25 s a frame, a last event at 3.1 s
  // gives ceil(12.4) = 13, plus 8, so 21 frames.
  const double total = std::ceil(frames) + std::ceil(2.0 / frameSeconds);
  // Clamped before the cast, since converting a double beyond int's range is undefined.
  return total >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                  : static_cast<int>(total);
}

}  // namespace App
