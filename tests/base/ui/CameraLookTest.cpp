// Each level's camera look, set by the menus when the level is built: the
// background colour animated to the level's, its sky box on the main camera,
// the scene's lighting sky box; and a scene without a main camera or without
// a sky box holder.
#include <gtest/gtest.h>

#include <memory>

#include "MenuScene.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/RenderSettings.hpp"
#include "platform/camera/Skybox.hpp"
#include "platform/render/Material.hpp"

namespace {

using MenuTest::MenuScene;
using MenuTest::MenuSceneOptions;

const Platform::Color kStart{0.1f, 0.2f, 0.3f, 1.0f};
const Platform::Color kNight{0.05f, 0.05f, 0.25f, 1.0f};

MenuSceneOptions WithCamera(bool skyboxHolder, Platform::Camera** camera) {
  MenuSceneOptions options;
  options.extra = [skyboxHolder, camera](Platform::World& w) {
    Platform::GameObject& o = w.CreateGameObject("Main Camera");
    o.SetTag(Platform::Camera::kMainCameraTag);
    *camera = &o.AddComponent<Platform::Camera>();
    (*camera)->SetBackgroundColor(kStart);
    if (skyboxHolder) o.AddComponent<Platform::Skybox>();
  };
  return options;
}

void ExpectColor(const Platform::Color& got, const Platform::Color& want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
}

TEST(CameraLookTest, TheBackgroundMovesToTheLevelsColourOverTheLerpTime) {
  Platform::Camera* camera = nullptr;
  MenuScene scene(WithCamera(true, &camera));
  scene.first->changeSolidColor = true;
  scene.first->cameraSolidColor = kNight;
  scene.menus->colorLerpDuration = 0.5f;
  scene.Steps(1);
  EXPECT_EQ(camera->clearMode(), Platform::ClearMode::SolidColor);
  scene.Steps(15);  // a quarter of a second: on the way
  const Platform::Color midway = camera->backgroundColor();
  EXPECT_LT(midway.b, kStart.b);
  EXPECT_GT(midway.b, kNight.b);
  scene.Steps(20);
  ExpectColor(camera->backgroundColor(), kNight, "after the lerp time");
}

TEST(CameraLookTest, SkyBoxesGoToTheCameraAndTheScene) {
  Platform::Camera* camera = nullptr;
  MenuScene scene(WithCamera(true, &camera));
  auto sky = Platform::Material::Create("NightSky");
  auto light = Platform::Material::Create("NightLight");
  // Both a colour and a sky box: the camera clears with the sky box while
  // the colour still moves.
  scene.first->changeSolidColor = true;
  scene.first->cameraSolidColor = kNight;
  scene.first->changeSkyboxMaterial = true;
  scene.first->skyboxMaterial = sky;
  scene.first->changeLightningSkyboxMaterial = true;
  scene.first->lightningSkyboxMaterial = light;
  scene.Steps(1);
  EXPECT_EQ(camera->clearMode(), Platform::ClearMode::Skybox);
  EXPECT_EQ(camera->gameObject().Get<Platform::Skybox>()->material(), sky);
  EXPECT_EQ(Platform::RenderSettings::Of(scene.world).skybox(), light);
  scene.Steps(20);
  ExpectColor(camera->backgroundColor(), kNight, "the colour animation ran on");
}

TEST(CameraLookTest, WithoutACameraOrSkyBoxHolderTheRestOfTheLevelStartGoesOn) {
  {
    MenuScene scene;  // no camera at all
    scene.first->changeSolidColor = true;
    scene.first->changeSkyboxMaterial = true;
    scene.Steps(1);
    EXPECT_EQ(scene.Visible(), "Home Header");
    EXPECT_EQ(scene.log.Count(Platform::LogType::Error), 0);
  }
  Platform::Camera* camera = nullptr;
  MenuScene scene(WithCamera(false, &camera));
  scene.first->changeSkyboxMaterial = true;
  scene.first->skyboxMaterial = Platform::Material::Create("NightSky");
  scene.Steps(1);
  EXPECT_EQ(scene.Visible(), "Home Header");
  EXPECT_EQ(camera->clearMode(), Platform::ClearMode::Skybox);
  EXPECT_EQ(scene.log.Count(Platform::LogType::Error, "has no Skybox component"), 1);
}

}  // namespace
