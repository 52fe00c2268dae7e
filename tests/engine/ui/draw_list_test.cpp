/*
 * Checks the flat list of draw commands that the UI system makes from the canvas tree: their
 * order, their sizes in window pixels and the state each widget is drawn in. A test places widgets
 * under the fixture's canvas, sets the window size or moves a pointer, runs Frame, and then reads
 * the list. The changes have to come before the Frame that should show them. Lookups by kind
 * return a reference into the list, so a command is looked up again after another Frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::DrawKind;
using engine::WidgetState;

struct DrawList : test::UiWorld {
  std::vector<DrawKind> Kinds() {
    std::vector<DrawKind> kinds;
    for (const auto& command : ui.DrawList()) kinds.push_back(command.kind);
    return kinds;
  }
  // Returns the first command of the kind, so it suits tests where that kind appears once. A miss
  // records a failure and hands back an empty command, which lets the caller read on.
  const engine::DrawCommand& Find(DrawKind kind) {
    for (const auto& command : ui.DrawList()) {
      if (command.kind == kind) return command;
    }
    ADD_FAILURE() << "no command of kind " << static_cast<int>(kind);
    // Static because it is returned by reference and has to outlive the call.
    static const engine::DrawCommand none;
    return none;
  }
};

TEST_F(DrawList, FollowsTheHierarchyBackgroundsFirstAndSkipsInactiveObjects) {
  engine::Object& hud = Place(canvas, "Hud", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
  hud.AddComponent<engine::Panel>();
  engine::Object& energy = Place(hud, "Energy", {0, 0}, {20, 20}, {400, 40});
  energy.AddComponent<engine::FillImage>().SetFill(0.6f);
  int clicks = 0;
  engine::Button& pause = AddButton(hud, "Pause", {0, 0}, {200, 100}, &clicks);
  // The label sits on the button's own object, so one object yields two commands, with the
  // button's face ahead of its text.
  pause.GetObject().AddComponent<engine::TextLabel>().text = "Pause";
  Place(hud, "Joystick", {0, 1}, {100, -100}, {300, 300}).AddComponent<engine::OnScreenJoystick>();
  engine::Object& hidden = Place(hud, "Hidden", {0, 0}, {0, 0}, {10, 10});
  hidden.AddComponent<engine::TextLabel>();
  hidden.SetActive(false);
  Frame();
  // The parent's panel comes first, then its children in the order they were created. The hidden
  // label would have added a second Text at the end.
  EXPECT_THAT(Kinds(), ::testing::ElementsAre(DrawKind::Panel, DrawKind::Fill, DrawKind::Button,
                                              DrawKind::Text, DrawKind::Joystick));
  EXPECT_FLOAT_EQ(Find(DrawKind::Fill).fill, 0.6f);
  EXPECT_EQ(Find(DrawKind::Text).text, "Pause");
}

TEST_F(DrawList, SizesAreInWindowPixels) {
  engine::Object& label = Place(canvas, "Score", {0, 0}, {100, 50}, {300, 60});
  label.AddComponent<engine::TextLabel>().fontSize = 48;
  // Half the 1920x1080 reference size, so lengths are halved: font 48 becomes 24, the position
  // (100, 50) becomes (50, 25) and the size 300x60 becomes 150x30.
  ui.SetWindowSize(960, 540);
  Frame();
  const engine::DrawCommand& text = Find(DrawKind::Text);
  EXPECT_FLOAT_EQ(text.fontSize, 24);
  EXPECT_EQ(text.rect, (engine::ScreenRect{{50, 25}, {150, 30}}));
}

TEST_F(DrawList, AShapeCarriesItsCornersTurnAndOutlineInWindowPixels) {
  engine::Object& marker = Place(canvas, "Marker", {0, 0}, {100, 50}, {80, 80});
  auto& shape = marker.AddComponent<engine::UiShape>();
  shape.sides = 3;
  shape.rotationDegrees = 90;
  shape.outlineWidth = 4;
  ui.SetWindowSize(960, 540);
  Frame();
  const engine::DrawCommand& drawn = Find(DrawKind::Shape);
  // Sides and rotation are not lengths and pass through unscaled, while the outline shrinks from 4
  // to 2 with the window.
  EXPECT_EQ(drawn.sides, 3);
  EXPECT_FLOAT_EQ(drawn.rotationDegrees, 90);
  EXPECT_FLOAT_EQ(drawn.outlineWidth, 2);
  EXPECT_EQ(drawn.rect, (engine::ScreenRect{{50, 25}, {40, 40}}));
}

TEST_F(DrawList, ButtonStatesFollowThePointer) {
  int clicks = 0;
  engine::Button& button = AddButton(canvas, "Button", {0, 0}, {200, 100}, &clicks);
  Frame();
  EXPECT_EQ(Find(DrawKind::Button).state, WidgetState::Normal);
  // The button is centred on the canvas, so the middle of the window lies on it.
  ui.PointerMove(engine::kMousePointer, {960, 540});
  Frame();
  EXPECT_EQ(Find(DrawKind::Button).state, WidgetState::Hover);
  EXPECT_EQ(Find(DrawKind::Button).color, button.hoverColor);
  ui.PointerDown(engine::kMousePointer, {960, 540});
  Frame();
  EXPECT_EQ(Find(DrawKind::Button).state, WidgetState::Pressed);
  ui.PointerMove(engine::kMousePointer, {10, 10});
  Frame();
  EXPECT_EQ(Find(DrawKind::Button).state, WidgetState::Normal) << "held but dragged off";
  // The pointer is still held down at (10, 10) here; Disabled does not depend on where it is.
  button.interactable = false;
  Frame();
  EXPECT_EQ(Find(DrawKind::Button).state, WidgetState::Disabled);
}

TEST_F(DrawList, JoystickKnobFollowsItsValue) {
  auto& pad = Place(canvas, "Joystick", {0, 0}, {0, 0}, {400, 400}).AddComponent<engine::OnScreenJoystick>();
  // The pad spans 0 to 400 on both axes, so its centre is (200, 200) and its radius 200. A press
  // 100 to the right is within reach, and the knob sits right under the finger.
  ui.PointerDown(1, {200 + 100, 200});
  Frame();
  const engine::DrawCommand& command = Find(DrawKind::Joystick);
  EXPECT_EQ(command.knobCenter, glm::vec2(300, 200));
  EXPECT_FLOAT_EQ(command.knobRadius, 200 * pad.knobScale);
}

TEST_F(DrawList, CanvasesDrawInSortOrder) {
  engine::Object& top = world.CreateObject("Top");
  // Top is created before Late, yet its sortOrder of 5 puts it last. Late keeps the default and
  // follows the fixture's canvas, which was created earlier.
  top.AddComponent<engine::Canvas>().sortOrder = 5;
  top.AddComponent<engine::TextLabel>().text = "top";
  engine::Object& late = world.CreateObject("Late");
  late.AddComponent<engine::Canvas>();
  late.AddComponent<engine::TextLabel>().text = "late";
  canvas.AddComponent<engine::TextLabel>().text = "first";
  Frame();
  std::vector<std::string> texts;
  // The canvases add no commands of their own, so exactly the three labels are expected.
  for (const auto& command : ui.DrawList()) texts.push_back(command.text);
  EXPECT_THAT(texts, ::testing::ElementsAre("first", "late", "top"));
}

}  // namespace
