// The window session of the node program, which has no window: opening one
// fails with a message that says so, and `cyclone --headless` (which never
// asks for one) is all that program plays. The page has the real one.
#include "app/WindowSession.hpp"
#include "platform/core/World.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/Renderer.hpp"

namespace Platform {
class GlRenderBackend {};
class WebWindow {};
}  // namespace Platform

namespace App {

WindowSession::~WindowSession() = default;

std::unique_ptr<WindowSession> WindowSession::Open(const Options&, std::string& error) {
  error = "this program has no window (run it with --headless, or open the page)";
  return nullptr;
}

void WindowSession::Attach(Platform::World&, bool) {}

int WindowSession::Run(Platform::World&, int, const std::filesystem::path&, RunWatch&,
                       std::ostream&, std::ostream&, const Ended& ended) {
  if (ended) ended(1);
  return 1;
}

bool WindowSession::SaveScreenshot(const std::filesystem::path&, Platform::OutputFile::Links,
                                   std::ostream&) {
  return false;
}

}  // namespace App
