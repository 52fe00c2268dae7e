/*
 * Checks how pointer presses and releases turn into button clicks, and what keeps them from doing
 * so. Presses and releases are queued and take effect in Frame, while ClickAt and TapReaches
 * answer within the call. A click needs the press and the release of one pointer on the same
 * button, which must still be usable at the release. The tests share one button at the centre of
 * the canvas and its click counter; other widgets are laid over it to see which one takes the
 * pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/ui/ui_fixture.h"

namespace {

// A 200x100 button at the centre of a 1920x1080 window: x 860..1060, y 490..590.
constexpr glm::vec2 kInside{960, 540};
// Near the lower right corner of the button, so a smaller widget over the centre does not cover
// it.
constexpr glm::vec2 kInsideToo{1050, 580};
constexpr glm::vec2 kOutside{100, 100};

struct Pointers : test::UiWorld {
  int clicks = 0;
  engine::Button& button = AddButton(canvas, "Button", {0, 0}, {200, 100}, &clicks);

  // Queues both events before a single Frame, so a whole tap is handled in one go.
  void Tap(engine::PointerId id, glm::vec2 down, glm::vec2 up) {
    ui.PointerDown(id, down);
    ui.PointerUp(id, up);
    Frame();
  }
};

TEST_F(Pointers, PressAndReleaseBothInsideClickOnce) {
  struct Case {
    const char* name;
    glm::vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"inside, inside", kInside, kInsideToo, 1},
      {"inside, outside", kInside, kOutside, 0},
      {"outside, inside", kOutside, kInside, 0},
  };
  for (const Case& c : cases) {
    // The counter belongs to the fixture and carries over between rows, so it is cleared for each.
    clicks = 0;
    Tap(engine::kMousePointer, c.down, c.up);
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST_F(Pointers, NothingHappensUntilTheEventsStage) {
  ui.PointerDown(5, kInside);
  ui.PointerUp(5, kInside);
  EXPECT_EQ(clicks, 0);
  Frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, ReleasingAfterTheButtonWasHiddenOrLockedDoesNotClick) {
  ui.PointerDown(1, kInside);
  // Lets the press land while the button is still usable; locking it afterwards shows that the
  // release checks the button again.
  Frame();
  button.interactable = false;
  ui.PointerUp(1, kInside);
  Frame();
  EXPECT_EQ(clicks, 0);
  button.interactable = true;
  ui.PointerDown(1, kInside);
  Frame();
  // The same sequence with the object hidden instead of locked, after a fresh press on the
  // unlocked button.
  button.GetObject().SetActive(false);
  ui.PointerUp(1, kInside);
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Pointers, ACancelledPointerDoesNotClick) {
  ui.PointerDown(2, kInside);
  // Drops the press, so the release that follows has nothing to complete.
  ui.PointerCancel(2);
  ui.PointerUp(2, kInside);
  Frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Pointers, TwoFingersClickIndependently) {
  int otherClicks = 0;
  AddButton(canvas, "Other", {-600, 0}, {200, 100}, &otherClicks);  // x 260..460
  ui.PointerDown(1, kInside);
  ui.PointerDown(2, {360, 540});
  // The fingers lift in the opposite order to their landing, so each release has to be matched by
  // pointer id and not by order.
  ui.PointerUp(2, {360, 540});
  ui.PointerUp(1, kInside);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(Pointers, ABadgeOnAButtonStillPressesTheButton) {
  // A child of the button lying right over its centre. Its panel keeps the default blocking, but a
  // hit on it still counts for the button above it in the hierarchy.
  engine::Object& badge = Place(button.GetObject(), "Lock", {0.5f, 0.5f}, {0, 0}, {40, 40});
  badge.AddComponent<engine::Panel>();
  Tap(engine::kMousePointer, kInside, kInside);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, TheTopMostWidgetTakesThePointer) {
  int overClicks = 0;
  // Spans x 910 to 1010, so it takes the centre (960, 540) but leaves (1050, 580) to the button
  // beneath.
  AddButton(canvas, "Over", {0, 0}, {100, 100}, &overClicks);  // a later sibling over the centre
  Tap(engine::kMousePointer, kInside, kInside);
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(clicks, 0);
  Tap(engine::kMousePointer, kInsideToo, kInsideToo);  // outside "Over", still on "Button"
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, ABlockingPanelHidesWhatLiesBeneath) {
  engine::Object& overlay = world.CreateObject("Loading", &canvas);
  overlay.AddComponent<engine::UiRect>(engine::UiRect::Stretch());
  // Panels block unless told otherwise, so the first tap is swallowed with no further setting.
  auto& panel = overlay.AddComponent<engine::Panel>();
  Tap(engine::kMousePointer, kInside, kInside);
  EXPECT_EQ(clicks, 0);
  panel.blocksPointer = false;
  Tap(engine::kMousePointer, kInside, kInside);
  EXPECT_EQ(clicks, 1);
}

// TapReaches answers as a tap at the button's centre would: a cover over the centre (a blocking
// panel, another button) hides it, a badge on it or a see-through panel does not.
TEST_F(Pointers, TapReachesAButtonOnlyWhereATapAtItsCentreWould) {
  // The cover function changes the shared scene, and the loop below undoes it before the next row.
  struct Case {
    const char* name;
    std::function<void()> cover;
    bool reaches;
  };
  int otherClicks = 0;
  const Case cases[] = {
      {"uncovered", [] {}, true},
      {"a badge on it",
       [&] {
         Place(button.GetObject(), "Badge", {0.5f, 0.5f}, {0, 0}, {40, 40}).AddComponent<engine::Panel>();
       },
       true},
      {"a see-through panel over it",
       [&] {
         Place(canvas, "Glass", {0.5f, 0.5f}, {0, 0}, {400, 400})
             .AddComponent<engine::Panel>()
             .blocksPointer = false;
       },
       true},
      {"a blocking panel over it",
       [&] {
         Place(canvas, "Shade", {0.5f, 0.5f}, {0, 0}, {400, 400}).AddComponent<engine::Panel>();
       },
       false},
      {"another button over its centre",
       [&] {
         // Only 20x20, yet enough: just the centre is tested, even though most of the 200x100
         // button stays in view.
         AddButton(canvas, "Over", {0, 0}, {20, 20}, &otherClicks);
       },
       false},
      {"not interactable", [&] { button.interactable = false; }, false},
      {"inactive", [&] { button.GetObject().SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    c.cover();
    EXPECT_EQ(ui.TapReaches(world, button), c.reaches) << c.name;
    // ClickAt also returns true when the button "Over" takes the tap. Asking for clicks > 0 as
    // well makes sure that it was this button that clicked.
    EXPECT_EQ(ui.ClickAt(world, kInside) && clicks > 0, c.reaches) << c.name << ": a tap";
    clicks = 0;
    // Removes whatever the row added, looking under both parents because the badge hangs on the
    // button and the others on the canvas. A cover left behind would spoil the rows after it.
    for (const char* name : {"Badge", "Glass", "Shade", "Over"}) {
      if (engine::Object* added = world.Find(std::string("Canvas/") + name)) world.Destroy(*added);
      if (engine::Object* added = world.Find(std::string("Canvas/Button/") + name)) world.Destroy(*added);
    }
    button.interactable = true;
    button.GetObject().SetActive(true);
    // Lets the removals and the restored button settle before the next row.
    Frame();
  }
}

TEST_F(Pointers, ClickAtRunsAtOnceAndSaysWhetherAButtonClicked) {
  EXPECT_TRUE(ui.ClickAt(world, kInside));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(ui.ClickAt(world, kOutside));
  // Still at the same point, so this time it is the lock and not the position that refuses the
  // click.
  button.interactable = false;
  EXPECT_FALSE(ui.ClickAt(world, kInside));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, HitTestsFollowTheWindowScale) {
  // The new size counts at once, with no Frame before the taps.
  ui.SetWindowSize(960, 540);  // everything at half size: the button is x 430..530, y 245..295
  EXPECT_TRUE(ui.ClickAt(world, {520, 290}));
  // This point lies on the button at full size, so it would click if the hit test ignored the
  // scale.
  EXPECT_FALSE(ui.ClickAt(world, {1050, 580}));
}

}  // namespace
