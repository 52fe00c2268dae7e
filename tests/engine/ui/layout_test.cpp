/*
 * Checks the pixel rectangles that the UI system gives to objects below a canvas, with y growing
 * down from the top of the window. The tests place objects through the shared fixture, set a
 * window size and ask for rectangles without running a frame, so the answer has to come from the
 * current state of the world. Expected values combine anchor, offset and size, scaled by the
 * canvas. One test asks the canvas settings for their scale directly.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::ScreenRect;

struct Layout : test::UiWorld {
  ScreenRect RectOf(const engine::Object& object) {
    // An object without a rectangle fails here with its path, and the zero rectangle returned lets
    // the remaining checks run.
    std::optional<ScreenRect> rect = ui.RectOf(world, object);
    EXPECT_TRUE(rect.has_value()) << object.Path() << " is not laid out";
    return rect.value_or(ScreenRect{});
  }
};

// The tolerance absorbs float rounding from scales such as 2/3.
void ExpectRect(const ScreenRect& actual, ScreenRect expected, const std::string& what) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f) << what;
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f) << what;
  EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f) << what;
  EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f) << what;
}

TEST_F(Layout, AnchorsHoldTheirCornerAtTwoWindowSizes) {
  // Top-left corner button, bottom-right corner button, a bar stretched along the top edge.
  engine::Object& topLeft = Place(canvas, "topLeft", {0, 0}, {20, 30}, {200, 100});
  engine::Object& bottomRight = Place(canvas, "bottomRight", {1, 1}, {-20, -30}, {200, 100});
  engine::Object& bar = world.CreateObject("bar", &canvas);
  auto& barRect = bar.AddComponent<engine::UiRect>(engine::UiRect::Stretch({0, 0}, {1, 0}, 0));
  // With pivot y 0 the height grows down from the top edge, so the bar covers y 0..80 at scale 1.
  barRect.pivot = {0.5f, 0};
  barRect.sizeDelta = {-40, 80};  // 20 in from each side, 80 tall

  struct Case {
    int width, height;
    float scale;  // min(width / 1920, height / 1080)
  };
  for (const Case& c : {Case{1920, 1080, 1.0f}, Case{1280, 720, 2.0f / 3.0f}}) {
    ui.SetWindowSize(c.width, c.height);
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height), s = c.scale;
    ExpectRect(RectOf(topLeft), {{20 * s, 30 * s}, {200 * s, 100 * s}}, "topLeft " + size);
    // The pivot is the bottom-right corner, so offset and size both count back from the window
    // edge: 20 + 200 = 220 and 30 + 100 = 130.
    ExpectRect(RectOf(bottomRight), {{w - 220 * s, h - 130 * s}, {200 * s, 100 * s}}, "bottomRight " + size);
    ExpectRect(RectOf(bar), {{20 * s, 0}, {w - 40 * s, 80 * s}}, "bar " + size);
  }
}

TEST_F(Layout, WideWindowKeepsTheScaleOfItsHeightAndSpreadsTheEdges) {
  ui.SetWindowSize(2400, 1080);  // wider than the reference: scale 1, canvas 2400 wide
  engine::Object& right = Place(canvas, "right", {1, 0.5f}, {0, 0}, {100, 100});
  ExpectRect(RectOf(right), {{2300, 490}, {100, 100}}, "right edge");
}

TEST_F(Layout, CanvasScaleModes) {
  struct Case {
    engine::CanvasScale mode;
    glm::vec2 window;
    float scale;
  };
  // Expand takes the smaller ratio to 1920x1080: 960 wide gives min(0.5, 1) = 0.5. MatchHeight
  // looks at the height alone, so the same window gives 1.
  const Case cases[] = {
      {engine::CanvasScale::Expand, {1920, 1080}, 1},
      {engine::CanvasScale::Expand, {960, 1080}, 0.5f},
      {engine::CanvasScale::Expand, {3840, 1080}, 1},
      {engine::CanvasScale::MatchHeight, {960, 1080}, 1},
      {engine::CanvasScale::MatchHeight, {1920, 540}, 0.5f},
  };
  for (const Case& c : cases) {
    engine::Canvas settings;
    settings.scaleMode = c.mode;
    EXPECT_FLOAT_EQ(settings.ScaleFor(c.window), c.scale) << c.window.x << "x" << c.window.y;
  }
}

TEST_F(Layout, ChildrenLayOutInsideTheirParentAndPlainObjectsPassTheRectThrough) {
  engine::Object& panel = Place(canvas, "panel", {0.5f, 0.5f}, {0, 0}, {800, 600});  // 560..1360, 240..840
  engine::Object& group = world.CreateObject("group", &panel);                       // no UiRect
  // The anchor is the panel's top-right corner (1360, 240), reached through the group: x is 1360 -
  // 10 - 50 = 1300, y is 240 + 10 = 250.
  engine::Object& close = Place(group, "close", {1, 0}, {-10, 10}, {50, 50});
  ExpectRect(RectOf(group), {{560, 240}, {800, 600}}, "group");
  ExpectRect(RectOf(close), {{1300, 250}, {50, 50}}, "close");
}

TEST_F(Layout, OnlyActiveObjectsOnAnActiveCanvasAreLaidOut) {
  engine::Object& hidden = Place(canvas, "hidden", {0.5f, 0.5f}, {0, 0}, {10, 10});
  engine::Object& inside = Place(hidden, "inside", {0.5f, 0.5f}, {0, 0}, {10, 10});
  engine::Object& loose = world.CreateObject("loose");
  hidden.SetActive(false);
  EXPECT_FALSE(ui.RectOf(world, hidden));
  EXPECT_FALSE(ui.RectOf(world, inside));
  EXPECT_FALSE(ui.RectOf(world, loose)) << "not below a canvas";
  // Shown again, so that the disabled canvas is the one reason left for a missing rectangle.
  hidden.SetActive(true);
  canvas.GetComponent<engine::Canvas>()->SetEnabled(false);
  EXPECT_FALSE(ui.RectOf(world, inside));
}

}  // namespace
