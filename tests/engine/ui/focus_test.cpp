// The keyboard and gamepad focus: stepped by direction among the buttons a tap could reach, kept
// inside the panel in front, shown by a ring at the end of the draw list, hidden by a pointer.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

using Step = engine::UiSystem::FocusStep;

// Two rows: A B C over D . F (reference pixels; the canvas is 1920x1080 at scale 1).
struct Focus : test::UiWorld {
  // One counter per place in the two rows. Slot 4 belongs to the gap in the second row and stays
  // unused.
  int clicks[6] = {};
  engine::Button& a = AddButton(canvas, "A", {-300, -100}, {200, 80}, &clicks[0]);
  engine::Button& b = AddButton(canvas, "B", {0, -100}, {200, 80}, &clicks[1]);
  engine::Button& c = AddButton(canvas, "C", {300, -100}, {200, 80}, &clicks[2]);
  engine::Button& d = AddButton(canvas, "D", {-300, 100}, {200, 80}, &clicks[3]);
  engine::Button& f = AddButton(canvas, "F", {300, 100}, {200, 80}, &clicks[5]);

  // Rebuilds the draw list and looks only at its last command, so a ring drawn anywhere but on top
  // counts as missing. The pointer leads into the list and is good only until the next build.
  const engine::DrawCommand* Ring() {
    const auto& commands = ui.BuildDrawList(world);
    if (commands.empty() || commands.back().kind != engine::DrawKind::Focus) return nullptr;
    return &commands.back();
  }
};

TEST_F(Focus, StartsAtTheFirstButtonInReadingOrderAndStepsToTheNearestAhead) {
  struct Case {
    Step step;
    engine::Button* expected;
  };
  EXPECT_EQ(ui.MoveFocus(world, canvas, Step::Down), &a) << "the first step only shows the focus";
  // Each step starts where the one before ended, so the order of the rows matters. Left from F
  // crosses the gap and reaches D 600 pixels away, and Up from A finds nothing and stays.
  const Case walk[] = {
      {Step::Right, &b}, {Step::Right, &c}, {Step::Right, &c},  // nothing further: it stays
      {Step::Down, &f},  {Step::Left, &d},  {Step::Up, &a},
      {Step::Up, &a},    {Step::Down, &d},  {Step::Right, &f},
  };
  for (const Case& each : walk) {
    EXPECT_EQ(ui.MoveFocus(world, canvas, each.step), each.expected)
        << "step " << static_cast<int>(each.step) << " to " << each.expected->GetObject().Name();
  }
  EXPECT_TRUE(ui.ClickFocused(world));
  // The walk ends on F, whose counter is slot 5.
  EXPECT_EQ(clicks[5], 1);
}

TEST_F(Focus, StaysInsideThePanelInFrontAndMovesThereWhenItsButtonIsCovered) {
  EXPECT_EQ(ui.MoveFocus(world, canvas, Step::Right), &a);
  // Covers the whole canvas and is added after the five buttons, so it lies over all of them.
  engine::Object& dialog = Place(canvas, "Dialog", {0.5f, 0.5f}, {0, 0}, {1920, 1080});
  dialog.AddComponent<engine::Panel>().blocksPointer = true;
  int okClicks = 0;
  engine::Button& ok = AddButton(dialog, "Ok", {0, 200}, {200, 80}, &okClicks);
  EXPECT_FALSE(ui.ClickFocused(world)) << "a covered button is not pressed";
  // The focus was still on the covered A; this call moves it to the one button that a tap can
  // reach now.
  EXPECT_EQ(ui.KeepFocusIn(world, canvas, false), &ok);
  EXPECT_EQ(ui.MoveFocus(world, canvas, Step::Up), &ok) << "the buttons beneath the dialog are out of reach";
  // Takes Ok out of reach along with its parent, so the focus has to move once more.
  dialog.SetActive(false);
  EXPECT_EQ(ui.KeepFocusIn(world, canvas, false), &a) << "closed: back to the first button beneath";
}

TEST_F(Focus, TheRingCirclesTheFocusedButtonUntilAPointerGoesDown) {
  EXPECT_EQ(Ring(), nullptr) << "no ring before a key moved the focus";
  ui.MoveFocus(world, canvas, Step::Down);
  ui.MoveFocus(world, canvas, Step::Right);
  const engine::DrawCommand* ring = Ring();
  ASSERT_NE(ring, nullptr);
  const engine::ScreenRect button = *ui.RectOf(world, b.GetObject());
  // All four sides are checked, so the ring has to lie wholly outside the button's face.
  EXPECT_LT(ring->rect.min.x, button.min.x);
  EXPECT_LT(ring->rect.min.y, button.min.y);
  EXPECT_GT(ring->rect.Max().x, button.Max().x);
  EXPECT_GT(ring->rect.Max().y, button.Max().y);
  EXPECT_GT(ring->outlineWidth, 0.0f);
  EXPECT_NE(ring->color, ring->secondColor) << "two bands, to show on light and dark faces";

  // The point lies on empty canvas, so it is the press itself that hides the ring, not a click on
  // some button. Frame is needed because pointer events wait for the events stage.
  ui.PointerDown(engine::kMousePointer, {10, 10});
  Frame();
  EXPECT_EQ(Ring(), nullptr);
  EXPECT_EQ(ui.Focused(), &b) << "the focus stays for the next key";
}

TEST_F(Focus, AFocusedButtonThatGoesReadsEmpty) {
  ui.SetFocus(f);
  // The reference f must not be used after this. The focus reads as null instead of pointing at
  // the destroyed button.
  world.Destroy(f.GetObject());
  Frame();
  EXPECT_EQ(ui.Focused(), nullptr);
  EXPECT_FALSE(ui.ClickFocused(world));
  // With no focus left, a step starts over at the first button, whatever its direction.
  EXPECT_EQ(ui.MoveFocus(world, canvas, Step::Left), &a);
}

}  // namespace
