// Camera: conversions between world, viewport and screen for a portrait
// screen, the clip-space matrices a renderer uses, and finding the main camera.
#include <gtest/gtest.h>

#include "platform/camera/Camera.hpp"
#include "platform/camera/Screen.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

using namespace Platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Pose {
  const char* name;
  bool orthographic;
  Vector3 position;
  Vector3 euler;
};

// The game's own look (pitched down over the city), plus turned and
// orthographic cameras, so an axis swapped anywhere shows up.
const Pose kPoses[] = {
    {"identity", false, {0, 0, 0}, {0, 0, 0}},
    {"pitched over the city", false, {3, 20, -24}, {45, 0, 0}},
    {"turned and rolled", false, {-5, 2, 7}, {10, 130, 25}},
    {"orthographic", true, {1, 10, -3}, {60, 30, 0}},
};

class CameraTest : public ::testing::Test {
 protected:
  Camera& MakeCamera(const Pose& pose) {
    GameObject& go = world.CreateGameObject("camera");
    go.transform().SetPositionAndRotation(pose.position, Math::Euler(pose.euler));
    Camera& cam = go.AddComponent<Camera>();
    cam.SetOrthographic(pose.orthographic);
    return cam;
  }
  World world;
};

TEST_F(CameraTest, PointStraightAheadLandsAtScreenCentreWithItsDistanceAsZ) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Camera& cam = MakeCamera(pose);
    Vector3 ahead = cam.transform().position() + cam.transform().forward() * 12.5f;
    ExpectNear(cam.WorldToScreen(ahead), {540, 960, 12.5f}, 1e-2f);
  }
}

TEST_F(CameraTest, ScreenAxesFollowTheCameraAxes) {
  // Portrait 1080 x 1920: the camera's right is screen +x, its up screen +y,
  // origin at the bottom left.
  Camera& cam = MakeCamera(kPoses[1]);
  const Transform& t = cam.transform();
  Vector3 centre = t.position() + t.forward() * 10.0f;
  Vector3 right = cam.WorldToScreen(centre + t.right());
  Vector3 up = cam.WorldToScreen(centre + t.up());
  EXPECT_GT(right.x, 540.0f);
  EXPECT_NEAR(right.y, 960.0f, 1e-2f);
  EXPECT_GT(up.y, 960.0f);
  EXPECT_NEAR(up.x, 540.0f, 1e-2f);
  // A vertical field of view of 60 degrees: the top edge of the screen is
  // tan(30 deg) * depth above the centre.
  Vector3 top = cam.ScreenToWorld({540, 1920, 10});
  EXPECT_NEAR(glm::dot(top - centre, t.up()), std::tan(30.0f * Math::Deg2Rad) * 10.0f, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenAndBackRoundTrips) {
  const Vector3 points[] = {{0, 0, 5}, {4, -3, 30}, {-12, 8, 60}, {0.5f, 0.25f, 1}};
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Camera& cam = MakeCamera(pose);
    const Transform& t = cam.transform();
    for (const Vector3& local : points) {
      // Points given in front of the camera, in its own axes.
      Vector3 world = t.position() + t.rotation() * local;
      Vector3 screen = cam.WorldToScreen(world);
      EXPECT_NEAR(screen.z, local.z, 1e-3f);
      ExpectNear(cam.ScreenToWorld(screen), world, 1e-3f);
      ExpectNear(cam.ViewportToWorld(cam.WorldToViewport(world)), world, 1e-3f);
    }
  }
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheConversions) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Camera& cam = MakeCamera(pose);
    const Transform& t = cam.transform();
    Matrix4x4 viewProjection = cam.projectionMatrix() * cam.worldToCameraMatrix();
    for (float depth : {cam.nearClipPlane(), 40.0f, cam.farClipPlane()}) {
      Vector3 world =
          t.position() + t.rotation() * Vector3(2, -1, 0) * (depth / 40.0f) + t.forward() * depth;
      Vector4 clip = viewProjection * Vector4(world, 1);
      Vector3 ndc = Vector3(clip) / clip.w;
      Vector3 viewport = cam.WorldToViewport(world);
      EXPECT_NEAR((ndc.x + 1) * 0.5f, viewport.x, 1e-4f);
      EXPECT_NEAR((ndc.y + 1) * 0.5f, viewport.y, 1e-4f);
      // OpenGL depth range: near plane -1, far plane +1, no axis flipped.
      if (depth == cam.nearClipPlane()) {
        EXPECT_NEAR(ndc.z, -1.0f, 1e-3f);
      }
      if (depth == cam.farClipPlane()) {
        EXPECT_NEAR(ndc.z, 1.0f, 1e-3f);
      }
    }
  }
}

TEST_F(CameraTest, RayFromAScreenPointStartsOnTheNearPlaneAndHitsWhatIsSeenThere) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Camera& cam = MakeCamera(pose);
    const Transform& t = cam.transform();
    Ray centre = cam.ScreenRay({540, 960, 0});
    ExpectNear(centre.direction, t.forward(), 1e-5f);
    ExpectNear(centre.origin, t.position() + t.forward() * cam.nearClipPlane(), 1e-4f);

    Ray corner = cam.ScreenRay({100, 1700, 0});
    Vector3 seen = cam.ScreenToWorld({100, 1700, 25});
    Vector3 toSeen = seen - corner.origin;
    ExpectNear(Math::Normalize(toSeen), corner.direction, 1e-4f);
  }
}

TEST_F(CameraTest, PixelRectAndAspectFollowTheScreen) {
  Camera& cam = MakeCamera(kPoses[0]);
  EXPECT_EQ(cam.pixelRect(), Rect(0, 0, 1080, 1920));
  EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 1920.0f);
  Screen::SetResolution(540, 960);
  EXPECT_EQ(Screen::width(), 540);
  EXPECT_EQ(cam.pixelWidth(), 540);
  // A camera on the top half of the screen.
  cam.SetRect({0, 0.5f, 1, 0.5f});
  EXPECT_EQ(cam.pixelRect(), Rect(0, 480, 540, 480));
  ExpectNear(cam.WorldToScreen({0, 0, 3}), {270, 720, 3}, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
  auto make = [&](const char* name, const char* tag) -> Camera& {
    GameObject& go = world.CreateGameObject(name);
    go.SetTag(tag);
    return go.AddComponent<Camera>();
  };
  EXPECT_EQ(Camera::main(), nullptr);
  make("untagged", "Untagged");
  Camera& disabled = make("disabled", "MainCamera");
  disabled.SetEnabled(false);
  Camera& inactive = make("inactive", "MainCamera");
  inactive.gameObject().SetActive(false);
  Camera& first = make("first", "MainCamera");
  Camera& second = make("second", "MainCamera");
  EXPECT_EQ(Camera::main(), &first);

  // Switching an older camera back on makes it the main one again.
  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &disabled);
  disabled.SetEnabled(false);
  first.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &second);
  // Destroyed: gone at the end of the frame.
  world.Destroy(second.gameObject());
  world.Step();
  EXPECT_EQ(Camera::main(), nullptr);
  inactive.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &inactive);
  // The tag is read when asked.
  inactive.gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
