// Frames per second of the renderer under Xvfb with Mesa's software renderer
// (llvmpipe) in a 540 x 960 window, vsync off:
//   GameFrame/N       the game's whole frame: a World step with N lit pieces
//                     in a city (ground, buildings, the game's own tornado:
//                     its translucent funnel of eight blended bands, its dust),
//                     the sun's shadow map, fog, debris particles, a money
//                     label and the interface (header panel and texts,
//                     progress bar, joystick), drawn with instancing;
//   GameFrameWithCityLook/N  the same with the city's readability effects:
//                     the outskirts beyond the walls (land, streets, low
//                     blocks), a "POWER n" label over each ring building and
//                     four of them drawn see-through, as when they hide the
//                     tornado (compare with GameFrame at the same N);
//   GameFramePlayView/N  the same city seen as in play on the largest level:
//                     the camera at the follow distance of Power 10, Width
//                     5 and the tornado at that size, its blended funnel a
//                     quarter of the screen high and its reach ring a third
//                     of it wide, as the game draws them;
//   GameFramePlayViewWithoutTornado/N  the same view without the tornado
//                     (funnel, reach ring, dust): the difference between the
//                     two is what the tornado costs a frame;
//   GameFrameWithoutShadows/N  the same as GameFrame without the shadow map;
//   GameFrameEachObject/N  the same frame with one draw call per object;
//   BareProgram/N     the bare program the game is held against: N of the
//                     game's unit cubes in the game's instance layout, culled
//                     to the view, one instanced draw, after a plain shadow
//                     map of 1024 x 1024 rendered every frame
//                     (GlMinimalCubes);
//   BareProgramWithoutShadows/N  the same without the shadow map.
// Compare GameFrame with BareProgram and GameFrameWithoutShadows with
// BareProgramWithoutShadows at the same N, in one run (the fps counters; the
// machine is shared, so look at medians and cv). llvmpipe spends the frame on
// vertex and triangle setup on the calling thread, which instancing does not
// save: GameFrameEachObject is within a few tens of percent of GameFrame
// there, not the 2x a hardware driver would show. bench/README.md has the
// figures. Software rendering scales with cores, so the "cores" counter goes
// with every figure. Run:
//
//   cmake --preset bench && cmake --build --preset bench -j 6 --target RenderBench
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/RenderBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "content/templates/CityMaterials.hpp"
#include "content/templates/GroundTemplate.hpp"
#include "content/templates/TornadoTemplate.hpp"
#include "game/tornado/PlayerActor.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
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

// How the city is seen.
enum class View {
  Overview,            // the whole grid of pieces fills the screen, as in the bare program
  Play,                // the camera and the tornado as in play on the largest level
  PlayWithoutTornado,  // the same view with no tornado
};

// The tornado's size on the largest level (PlayerActor: 0.6 + 0.3 Power +
// 0.1 Width at Power 10, Width 5), the z scale of its reach there (the ring
// about 57 m across, as in the replay's pictures) and the camera's distance
// (24 + 10 Power + 2.5 Width, 45 degrees down).
constexpr float kPlayVisualScale = 4.1f;
constexpr float kPlayReachScale = 114.0f;
constexpr float kPlayCameraDistance = 136.5f;

// The city: N pieces on a square grid filling the view (the same spread as
// the bare program), a ring of buildings, the tornado and the interface.
// Returns the tornado, or null without one.
Game::Actors::PlayerActor* BuildCity(World& world, int pieces, bool cityLook = false,
                                     View view = View::Overview) {
  const float side = std::ceil(std::sqrt(static_cast<float>(pieces)));
  GameObject& cam = world.CreateGameObject("Main Camera");
  cam.SetTag(Camera::kMainCameraTag);
  const float back = view == View::Overview ? side * 0.6f : kPlayCameraDistance * 0.7071f;
  // Far plane and fog as far out as the camera is from the city's middle.
  const float reach = back / 0.6f;
  // In play the tornado stands on open ground in front of the pieces, so its
  // reach ring shows as it does on a street; the camera looks at it.
  const Vector3 tornadoAt =
      view == View::Overview ? Vector3(0, 0, 0) : Vector3(0, 0, -side * 0.5f - 25.0f);
  cam.transform().SetPosition(tornadoAt + Vector3(0, back, -back));
  cam.transform().SetEulerAngles({45, 0, 0});
  Camera& camera = cam.AddComponent<Camera>();
  camera.SetClearMode(ClearMode::SolidColor);
  camera.SetBackgroundColor({0.55f, 0.8f, 0.95f, 1});
  camera.SetFarClipPlane(reach * 4);
  RenderSettings& fog = RenderSettings::Of(world);
  fog.SetFog(true);
  fog.SetFogMode(FogMode::Linear);
  fog.SetFogColor({0.55f, 0.8f, 0.95f, 1});
  fog.SetFogStartDistance(reach * 0.8f);
  fog.SetFogEndDistance(reach * 2.5f);

  AddMesh(world, MeshShape::Plane, Material::Create("Ground", {0.42f, 0.6f, 0.38f, 1}), {0, 0, 0},
          {std::max(side * 3, reach * 4), 1, std::max(side * 3, reach * 4)});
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
  const Content::CityMaterials looks = Content::CityMaterials::Make();
  for (int i = 0; i < 16; ++i) {
    const float a = static_cast<float>(i) * 0.3927f;
    const Vector3 at{std::cos(a) * side * 0.8f, 4, std::sin(a) * side * 0.8f};
    if (!cityLook) {
      AddMesh(world, MeshShape::Cube, materials[static_cast<size_t>(i % 3)], at, {5, 8, 5});
      continue;
    }
    const auto& solid = looks.buildingWhole[static_cast<size_t>(i % 3)];
    AddMesh(world, MeshShape::Cube, i % 4 == 0 ? looks.FadedOf(solid.get()) : solid, at, {5, 8, 5});
    GameObject& label = world.CreateGameObject("PowerLabel");
    label.transform().SetPosition(at + Vector3(0, 5.3f, 0));
    label.AddComponent<WorldText>().SetText("POWER " + std::to_string(i % 9 + 2));
  }
  if (cityLook) {
    Content::CityLayout layout;
    layout.groundSize = {side * 1.8f, side * 1.8f};
    GameObject& outside = world.CreateGameObject("Outside");
    Content::GroundTemplate::BuildOutskirts(world, outside.transform(), layout, looks);
  }
  // The game's own tornado, funnel and all (no game is running, so it stands
  // still while its bands turn).
  GameObject& city = world.CreateGameObject("City");
  Game::Actors::PlayerActor* player = nullptr;
  Transform* tornado = &city.transform();
  if (view != View::PlayWithoutTornado) {
    player = &Content::TornadoTemplate::Build(world, city.transform(), tornadoAt,
                                              Content::CityMaterials::Make());
    tornado = &player->transform();
  }
  GameObject& debrisObject = world.CreateGameObject("Debris", tornado);
  ParticleSystem& debris = debrisObject.AddComponent<ParticleSystem>();
  debris.emission().rateOverTime = 60;
  debris.main().startLifetime = 1.5f;
  debris.main().startSize = 0.4f;
  GameObject& money = world.CreateGameObject("Money", tornado);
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
  return player;
}

// Sizes the tornado as on the largest level; its Start sized it for a new
// game, so this comes after the first frame.
void SizeForPlay(Game::Actors::PlayerActor& player) {
  if (player.playerVisual) player.playerVisual->SetLocalScale(Vector3(kPlayVisualScale));
  if (player.colliderWidth) player.colliderWidth->SetLocalScale({1, 1, kPlayReachScale});
}

void Report(benchmark::State& state) {
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cores"] = std::thread::hardware_concurrency();
}

void RunGameFrames(benchmark::State& state, bool eachObject, bool shadows = true,
                   bool cityLook = false, View view = View::Overview) {
  Display& d = TheDisplay();
  if (!d.ready()) {
    state.SkipWithError(d.error.c_str());
    return;
  }
  // The tornado's width tuning comes from a SettingsManager, which this
  // scene has none of: its error line (once per run) stays out of the output.
  CapturingLogSink quiet;
  World world;
  Screen::Of(world).Resize(d.window->drawableWidth(), d.window->drawableHeight());
  auto renderer = std::make_unique<Renderer>(*d.backend, d.font.get());
  renderer->options().drawEachObject = eachObject;
  renderer->options().shadows = shadows;
  Renderer& r = *renderer;
  world.AddService(std::move(renderer));
  Game::Actors::PlayerActor* player = nullptr;
  world.LoadFirstScene(
      [&](World& w) { player = BuildCity(w, static_cast<int>(state.range(0)), cityLook, view); });
  // Warm up: particles flying, buffers grown, and the pieces, which do not
  // move, counted as standing, so that their shadow depth is kept (in a game
  // that is half a second into a level).
  for (int i = 0; i < 2 * Renderer::kFramesToStand + 2; ++i) {
    world.Step(1.0f / 60);
    d.window->Present();
    if (i == 0 && player && view == View::Play) SizeForPlay(*player);
  }
  for (auto _ : state) {
    d.window->PumpEvents();
    world.Step(1.0f / 60);
    d.window->Present();
  }
  Report(state);
  state.counters["drawCalls"] = r.stats().drawCalls;
  state.counters["instances"] = r.stats().instances;
  state.counters["shadowCasters"] = r.stats().shadowCasters;
}

void GameFrame(benchmark::State& state) {
  RunGameFrames(state, false);
}

void GameFrameWithCityLook(benchmark::State& state) {
  RunGameFrames(state, false, true, true);
}

void GameFramePlayView(benchmark::State& state) {
  RunGameFrames(state, false, true, false, View::Play);
}

void GameFramePlayViewWithoutTornado(benchmark::State& state) {
  RunGameFrames(state, false, true, false, View::PlayWithoutTornado);
}

void GameFrameEachObject(benchmark::State& state) {
  RunGameFrames(state, true);
}

void GameFrameWithoutShadows(benchmark::State& state) {
  RunGameFrames(state, false, false);
}

void RunBareProgram(benchmark::State& state, bool shadows) {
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
  if (!cubes->Check(w, h, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 5; ++i) {  // warm up: buffers grown
    cubes->Draw(w, h, shadows);
    d.window->Present();
  }
  for (auto _ : state) {
    d.window->PumpEvents();
    cubes->Draw(w, h, shadows);
    d.window->Present();
  }
  Report(state);
  state.counters["lit"] = cubes->litCubes();
  state.counters["shadowCasters"] = cubes->shadowCubes();
}

void BareProgram(benchmark::State& state) {
  RunBareProgram(state, true);
}

void BareProgramWithoutShadows(benchmark::State& state) {
  RunBareProgram(state, false);
}

}  // namespace

BENCHMARK(GameFrame)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameFrameWithCityLook)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameFramePlayView)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameFramePlayViewWithoutTornado)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GameFrameWithoutShadows)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GameFrameEachObject)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareProgram)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareProgramWithoutShadows)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
