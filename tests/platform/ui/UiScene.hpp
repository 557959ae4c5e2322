#pragma once
// A small interface scene for the ui tests: a World with a 540 x 960 screen
// (half the 1080 x 1920 reference, so the canvas scale factor is 0.5) and
// helpers that add canvases and rectangles.
#include <gtest/gtest.h>

#include <string>

#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/World.hpp"
#include "platform/input/InputService.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace UiTest {

using namespace Platform;

inline void ExpectNear(const Vector2& got, const Vector2& want, float eps,
                       const std::string& what) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
}
inline void ExpectNear(const Vector3& got, const Vector3& want, float eps,
                       const std::string& what) {
  EXPECT_NEAR(got.x, want.x, eps) << what;
  EXPECT_NEAR(got.y, want.y, eps) << what;
  EXPECT_NEAR(got.z, want.z, eps) << what;
}

class UiScene : public ::testing::Test {
 protected:
  UiScene() { Screen::Of(world).Resize(540, 960); }

  Canvas& MakeCanvas(const std::string& name = "Canvas") {
    GameObject& o = world.CreateGameObject(name);
    Canvas& c = o.AddComponent<Canvas>();
    c.SetReferenceSize({1080, 1920});
    c.Refresh();
    return c;
  }

  // A rectangle under `parent` with centre anchors and pivot, `size` canvas
  // units, its centre at `position` from the parent's centre.
  RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 position,
                          Vector2 size) {
    GameObject& o = world.CreateGameObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }
  Image& MakeImage(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
    RectTransform& rt = MakeRect(name, parent, position, size);
    return rt.gameObject().AddComponent<Image>();
  }

  Camera& MakeCamera(const Vector3& position) {
    GameObject& o = world.CreateGameObject("Main Camera");
    o.SetTag(Camera::kMainCameraTag);
    o.transform().SetPosition(position);
    return o.AddComponent<Camera>();
  }

  InputService& input() { return InputService::Of(world); }

  World world;
};

}  // namespace UiTest
