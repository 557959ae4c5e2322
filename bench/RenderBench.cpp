// Frames per second of the renderer under Xvfb with Mesa's software renderer
// (llvmpipe) in a 540 x 960 window, vsync off:
//   GameFrame/N       the game's whole frame: a World step with N lit pieces
//                     in a city (ground, buildings, the tornado's funnel), the
//                     sun's shadow map, fog, debris particles, a money label
//                     and the interface (header panel and texts, progress
//                     bar, joystick), drawn with instancing;
//   GameFrameEachObject/N  the same frame with one draw call per object;
//   MinimalCubes/N    the bare limit: N plain lit cubes in one instanced call
//                     from a buffer filled once, nothing else.
// Goals: GameFrame at least a third of MinimalCubes at the same N and at
// least 60 fps; the instanced frame at least 2x the per-object one at 5,000.
// Measured on a shared 15-core machine (load about 5), medians of 5:
// GameFrame/5000 64 fps, /20000 24 fps; GameFrameWithoutShadows/5000 114 fps;
// GameFrameEachObject/5000 40 fps; MinimalCubes/5000 176 fps, /20000 74 fps.
// The per-object frame is only 1.6x slower: llvmpipe spends the frame on
// vertex and triangle setup (on the calling thread), which instancing does
// not save; the draw calls themselves are cheap there.
// Software rendering scales with cores, so the "cores" counter goes with
// every figure. Run (the machine is shared: look at medians):
//
//   cmake --preset bench && cmake --build --preset bench -j 6 --target RenderBench
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/RenderBench
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true   (one line)
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "platform/camera/Camera.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/FontAtlas.hpp"
#include "platform/render/GlMinimalCubes.hpp"
#include "platform/render/GlRenderBackend.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MeshView.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/WorldText.hpp"
#include "platform/window/SdlWindow.hpp"

using namespace Platform;

namespace {

// One window, context, backend and font for the whole program.
struct Display {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<GlRenderBackend> backend;
  std::unique_ptr<FontAtlas> font;
  std::string error;

  Display() {
    WindowSettings settings;
    settings.vsync = false;
    window = SdlWindow::Open(settings, error);
    if (window) backend = GlRenderBackend::Create(error);
    if (backend) font = FontAtlas::Load(FontAtlas::DefaultFile(), error);
  }
  bool ready() const { return font != nullptr; }
};

Display& TheDisplay() {
  static Display display;
  return display;
}

void AddMesh(World& world, MeshShape shape, const std::shared_ptr<Material>& material,
             const Vector3& at, const Vector3& scale, Transform* parent = nullptr) {
  GameObject& o = world.CreateGameObject("Mesh", parent);
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale(scale);
  o.AddComponent<MeshView>(shape, material);
}

void AddRect(World& world, Transform& parent, Vector2 anchor, Vector2 at, Vector2 size,
             const Color& color, const char* sprite = "") {
  GameObject& o = world.CreateGameObject("Rect", &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  Image& image = o.AddComponent<Image>();
  image.SetColor(color);
  image.SetSprite(sprite);
}

void AddText(World& world, Transform& parent, Vector2 at, const char* text) {
  GameObject& o = world.CreateGameObject("Text", &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors({0.5f, 1}, {0.5f, 1});
  rt.SetSizeDelta({400, 120});
  rt.SetAnchoredPosition(at);
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(72);
}

// The city: N pieces on a square grid filling the view (the same spread as
// MinimalCubes), a ring of buildings, the tornado and the interface.
void BuildCity(World& world, int pieces) {
  const float side = std::ceil(std::sqrt(static_cast<float>(pieces)));
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag(Camera::kMainCameraTag);
  cam.transform().SetPosition({0, side * 0.6f, -side * 0.6f});
  cam.transform().SetEulerAngles({45, 0, 0});
  Camera& camera = cam.AddComponent<Camera>();
  camera.SetClearMode(ClearMode::SolidColor);
  camera.SetBackgroundColor({0.55f, 0.8f, 0.95f, 1});
  camera.SetFarClipPlane(side * 4);
  RenderSettings& fog = RenderSettings::Of(world);
  fog.SetFog(true);
  fog.SetFogMode(FogMode::Linear);
  fog.SetFogColor({0.55f, 0.8f, 0.95f, 1});
  fog.SetFogStartDistance(side * 0.8f);
  fog.SetFogEndDistance(side * 2.5f);

  AddMesh(world, MeshShape::Plane, Material::Create("Ground", {0.42f, 0.6f, 0.38f, 1}), {0, 0, 0},
          {side * 3, 1, side * 3});
  const std::shared_ptr<Material> materials[] = {Material::Create("Brick", {0.85f, 0.45f, 0.3f, 1}),
                                                 Material::Create("Stone", {0.75f, 0.75f, 0.7f, 1}),
                                                 Material::Create("Glass", {0.35f, 0.5f, 0.8f, 1}),
                                                 Material::Create("Gold", {0.9f, 0.75f, 0.3f, 1})};
  for (int i = 0; i < pieces; ++i) {
    const int x = i % static_cast<int>(side), z = i / static_cast<int>(side);
    AddMesh(world, MeshShape::Cube, materials[static_cast<size_t>((x / 4 + z / 4) % 4)],
            {static_cast<float>(x) - side * 0.5f, 0.5f, static_cast<float>(z) - side * 0.5f},
            {1, 1, 1});
  }
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 0.3927f;
    AddMesh(world, MeshShape::Cube, materials[static_cast<size_t>(i % 3)],
            {std::cos(a) * side * 0.8f, 4, std::sin(a) * side * 0.8f}, {5, 8, 5});
  }
  GameObject& tornado = world.CreateGameObject("Tornado");
  tornado.transform().SetPosition({0, 1, 0});
  const std::shared_ptr<Material> funnel = Material::Create("Funnel", {0.8f, 0.8f, 0.85f, 1});
  for (int i = 0; i < 4; ++i) {
    const float w = 2 + static_cast<float>(i) * 1.2f;
    AddMesh(world, MeshShape::Funnel, funnel,
            {0.3f * static_cast<float>(i * i), 1.5f * static_cast<float>(i), 0}, {w, 1.6f, w},
            &tornado.transform());
  }
  ParticleSystem& debris = tornado.AddComponent<ParticleSystem>();
  debris.emission().rateOverTime = 60;
  debris.main().startLifetime = 1.5f;
  debris.main().startSize = 0.4f;
  GameObject& money = world.CreateGameObject("Money", &tornado.transform());
  money.transform().SetLocalPosition({0, 8, 0});
  money.AddComponent<WorldText>().SetText("+50$");

  GameObject& ui = world.CreateGameObject("Canvas");
  ui.AddComponent<Canvas>().SetReferenceSize({1080, 1920});
  AddRect(world, ui.transform(), {0.5f, 1}, {0, -110}, {1000, 160}, {0.1f, 0.1f, 0.2f, 0.55f});
  AddText(world, ui.transform(), {-250, -110}, "LEVEL 3");
  AddText(world, ui.transform(), {250, -110}, "1250 $");
  AddRect(world, ui.transform(), {0.5f, 1}, {0, -250}, {800, 40}, {0.2f, 0.9f, 0.3f, 1});
  AddRect(world, ui.transform(), {0.5f, 0}, {0, 400}, {300, 300}, {1, 1, 1, 0.4f}, "Circle");
  AddRect(world, ui.transform(), {0.5f, 0}, {0, 400}, {130, 130}, {1, 1, 1, 0.9f}, "Circle");
}

void Report(benchmark::State& state) {
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cores"] = std::thread::hardware_concurrency();
}

void RunGameFrames(benchmark::State& state, bool eachObject, bool shadows = true) {
  Display& d = TheDisplay();
  if (!d.ready()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  World world;
  Screen::Of(world).Resize(d.window->drawableWidth(), d.window->drawableHeight());
  auto renderer = std::make_unique<Renderer>(*d.backend, d.font.get());
  renderer->options().drawEachObject = eachObject;
  renderer->options().shadows = shadows;
  Renderer& r = *renderer;
  world.AddService(std::move(renderer));
  world.LoadFirstScene([&](World& w) { BuildCity(w, static_cast<int>(state.range(0))); });
  for (int i = 0; i < 5; ++i) {  // warm up: particles flying, buffers grown
    world.Step(1.0f / 60);
    d.window->Present();
  }
  for (auto _ : state) {
    d.window->PumpEvents();
    world.Step(1.0f / 60);
    d.window->Present();
  }
  Report(state);
  state.counters["drawCalls"] = r.stats().drawCalls;
}

void GameFrame(benchmark::State& state) {
  RunGameFrames(state, false);
}

void GameFrameEachObject(benchmark::State& state) {
  RunGameFrames(state, true);
}

void GameFrameWithoutShadows(benchmark::State& state) {
  RunGameFrames(state, false, false);
}

void MinimalCubes(benchmark::State& state) {
  Display& d = TheDisplay();
  if (!d.ready()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  std::string error;
  auto cubes = GlMinimalCubes::Create(static_cast<int>(state.range(0)), error);
  if (!cubes) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int w = d.window->drawableWidth(), h = d.window->drawableHeight();
  for (auto _ : state) {
    d.window->PumpEvents();
    cubes->Draw(w, h);
    d.window->Present();
  }
  Report(state);
}

}  // namespace

BENCHMARK(GameFrame)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameFrameWithoutShadows)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameFrameEachObject)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MinimalCubes)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
