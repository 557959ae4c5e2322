// Layout rectangles and the canvas they sit on: anchors, pivot and size give
// the rectangle and its place; a screen-space canvas turns canvas units into
// screen pixels by the scale factor.
#include <gtest/gtest.h>

#include "UiScene.hpp"
#include "platform/core/GameObject.hpp"

namespace {

using namespace UiTest;

using RectTransformTest = UiScene;

// The 540 x 960 screen shows the 1080 x 1920 layout at half size, and world
// units on an overlay canvas are screen pixels.
TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenAtHalfScale) {
  Canvas& canvas = MakeCanvas();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
  EXPECT_EQ(canvas.rectTransform().rect(), Rect(-540, -960, 1080, 1920));
  const auto corners = canvas.rectTransform().GetWorldCorners();
  ExpectNear(corners[0], {0, 0, 0}, 1e-3f, "bottom-left");
  ExpectNear(corners[2], {540, 960, 0}, 1e-3f, "top-right");

  // 200 x 100 units, 300 right of and 400 above the centre.
  RectTransform& r = MakeRect("r", canvas.transform(), {300, 400}, {200, 100});
  const auto w = r.GetWorldCorners();
  ExpectNear(w[0], {270 + 100, 480 + 175, 0}, 1e-3f, "BL");
  ExpectNear(w[1], {370, 705, 0}, 1e-3f, "TL");
  ExpectNear(w[2], {470, 705, 0}, 1e-3f, "TR");
  ExpectNear(w[3], {470, 655, 0}, 1e-3f, "BR");
}

// Anchors, pivot and size give rect and local position, as a table of
// layouts inside a 1000 x 500 parent with its pivot at the centre.
TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect rect;
    Vector2 local;
  };
  const Case cases[] = {
      {"centred",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {10, 20},
       {100, 50},
       {-50, -25, 100, 50},
       {10, 20}},
      {"bottom-left corner, pivot there",
       {0, 0},
       {0, 0},
       {0, 0},
       {5, 5},
       {100, 50},
       {0, 0, 100, 50},
       {-495, -245}},
      {"top-right corner, pivot there",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {100, 50},
       {-100, -50, 100, 50},
       {495, 245}},
      {"stretched over the parent",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {0, 0},
       {-500, -250, 1000, 500},
       {0, 0}},
      {"stretched with a 20 inset",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-40, -40},
       {-480, -230, 960, 460},
       {0, 0}},
      {"bottom bar, pivot at its left",
       {0, 0},
       {1, 0},
       {0, .5f},
       {0, 30},
       {0, 60},
       {0, -30, 1000, 60},
       {-500, -220}},
  };
  GameObject& parentObject = world.CreateGameObject("parent");
  RectTransform& parent = parentObject.AddComponent<RectTransform>();
  parent.SetSizeDelta({1000, 500});
  for (const Case& c : cases) {
    GameObject& o = world.CreateGameObject(c.what, &parentObject.transform());
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchored);
    EXPECT_EQ(rt.rect(), c.rect) << c.what;
    ExpectNear(Vector2(o.transform().localPosition()), c.local, 1e-4f, c.what);
    ExpectNear(rt.anchoredPosition(), c.anchored, 1e-4f, c.what);
  }
}

// A parent that grows keeps its children's anchoredPosition: a child pinned
// to the top-right corner follows the corner, a stretched child stretches.
TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositions) {
  GameObject& parentObject = world.CreateGameObject("parent");
  RectTransform& parent = parentObject.AddComponent<RectTransform>();
  parent.SetSizeDelta({400, 400});
  RectTransform& corner = MakeRect("corner", parentObject.transform(), {0, 0}, {50, 50});
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetAnchoredPosition({-25, -25});
  RectTransform& fill = MakeRect("fill", parentObject.transform(), {0, 0}, {0, 0});
  fill.SetAnchors({0, 0}, {1, 1});
  RectTransform& grandchild = MakeRect("dot", fill.transform(), {0, 0}, {10, 10});
  grandchild.SetAnchors({0, 0}, {0, 0});
  grandchild.SetAnchoredPosition({5, 5});

  parent.SetSizeDelta({600, 1000});
  ExpectNear(Vector2(corner.transform().localPosition()), {275, 475}, 1e-4f, "corner follows");
  ExpectNear(corner.anchoredPosition(), {-25, -25}, 1e-4f, "corner anchored");
  EXPECT_EQ(fill.rect().size(), Vector2(600, 1000));
  ExpectNear(Vector2(grandchild.transform().position()), {-295, -495}, 1e-4f, "nested follows");

  parent.SetPivot({0, 0});  // the parent moves, its children stay on it
  const auto parentCorners = parent.GetWorldCorners();
  const auto dotCorners = grandchild.GetWorldCorners();
  ExpectNear(Vector2(dotCorners[0]) - Vector2(parentCorners[0]), {0, 0}, 1e-4f,
             "dot at parent's corner");
}

// The Transform is the truth for the position: moving it (a tween, a
// reparenting) shows in anchoredPosition, and the size never moves it.
TEST_F(RectTransformTest, TransformMovesShowInAnchoredPosition) {
  Canvas& canvas = MakeCanvas();
  RectTransform& r = MakeRect("r", canvas.transform(), {100, 100}, {50, 50});
  r.SetAnchors({0, 0}, {0, 0});
  r.SetAnchoredPosition({100, 100});
  r.transform().SetLocalPosition({-400, -800, 7});
  ExpectNear(r.anchoredPosition(), {140, 160}, 1e-4f, "after a local move");
  r.SetSizeDelta({300, 300});
  EXPECT_EQ(r.transform().localPosition(), Vector3(-400, -800, 7));

  GameObject& other = world.CreateGameObject("other", &canvas.transform());
  RectTransform& box = other.AddComponent<RectTransform>();
  box.SetSizeDelta({200, 200});
  box.SetAnchoredPosition({0, 0});
  const Vector3 before = r.transform().position();
  r.transform().SetParent(&other.transform());
  ExpectNear(r.transform().position(), before, 1e-3f, "world pose kept");
  ExpectNear(r.anchoredPosition(), {-300, -700}, 1e-3f, "measured from the new parent's corner");
}

TEST_F(RectTransformTest, ScalerFollowsWidthHeightOrBoth) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  };
  const Case cases[] = {
      {{540, 960}, 0, 0.5f},
      {{540, 960}, 1, 0.5f},
      {{1080, 1920}, 0.5f, 1},
      {{1080, 2340}, 0, 1},
      {{1080, 2340}, 1, 1.21875f},
      {{2160, 960}, 0.5f, 1},  // twice as wide, half as high: the log blend is 1
  };
  Canvas& canvas = MakeCanvas();
  for (const Case& c : cases) {
    Screen::Of(world).Resize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    canvas.SetHeightWeight(c.match);
    world.Step();
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " m" << c.match;
    ExpectNear(canvas.rectTransform().rect().size(), c.screen / c.scale, 1e-2f, "canvas rect");
    ExpectNear(Vector2(canvas.rectTransform().GetWorldCorners()[2]), c.screen, 1e-2f,
               "covers the screen");
  }
  canvas.SetScaleFactor(2);
  world.Step();
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2);
}

// Fitted to a layout size, the canvas is never narrower nor lower than it:
// narrow phones scale by the width, landscape and square screens by the
// height; the height weight no longer counts, and a zero size brings it back.
TEST_F(RectTransformTest, ScalerCanFitALayoutOnAnyShape) {
  struct Case {
    Vector2 screen;
    float scale;
    Vector2 canvasSize;
  };
  const Case cases[] = {
      {{540, 960}, 0.5f, {1080, 1920}},              // portrait phone: by the width
      {{1080, 2340}, 1, {1080, 2340}},               // taller phone: by the width
      {{1200, 1600}, 1200.0f / 1080, {1080, 1440}},  // 3:4, both sides just fit
      {{1280, 720}, 0.5f, {2560, 1440}},             // landscape: by the height
      {{300, 300}, 300.0f / 1440, {1440, 1440}},     // square: by the height
      {{3840, 2160}, 1.5f, {2560, 1440}},            // 4K
      {{160, 90}, 90.0f / 1440, {2560, 1440}},       // tiny
  };
  Canvas& canvas = MakeCanvas();
  canvas.SetHeightWeight(1);
  canvas.SetFitSize({1080, 1440});
  for (const Case& c : cases) {
    Screen::Of(world).Resize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    world.Step();
    const std::string size = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y);
    EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << size;
    ExpectNear(canvas.rectTransform().rect().size(), c.canvasSize, 0.5f, size.c_str());
  }
  canvas.SetFitSize({0, 0});
  Screen::Of(world).Resize(1280, 720);
  world.Step();
  EXPECT_NEAR(canvas.scaleFactor(), 720.0f / 1920, 1e-5f) << "back to the height weight";
}

// A resized window re-lays the canvas out in the next frame, and rectangles
// anchored to its edges stay on the edges.
TEST_F(RectTransformTest, ScreenResizeKeepsEdgeAnchoredRectsOnTheEdge) {
  Canvas& canvas = MakeCanvas();
  RectTransform& header = MakeRect("header", canvas.transform(), {0, 0}, {0, 200});
  header.SetAnchors({0, 1}, {1, 1});
  header.SetPivot({0.5f, 1});
  header.SetAnchoredPosition({0, 0});
  Screen::Of(world).Resize(1080, 2340);
  world.Step();
  const auto c = header.GetWorldCorners();
  ExpectNear(Vector2(c[1]), {0, 2340}, 1e-2f, "top-left on the screen's corner");
  ExpectNear(Vector2(c[3]), {1080, 2140}, 1e-2f, "200 units high at scale 1");
}

}  // namespace
