/*
 * Exercises buttons through both ways of clicking them, by object path with UiSystem::Click() and
 * directly with Button::Click(). The path test builds a small world for each case and checks the
 * return value, the number of listener calls and the log. The other tests use the fixture's world
 * and canvas and look at which handlers ran, in what order and with which arguments. For that they
 * bind methods of a small behaviour that notes its calls, or add lambdas that count or keep a
 * journal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Clicks : test::UiWorld {};

TEST(ClickByPath, ClicksOnlyAnActiveInteractableEnabledButton) {
  struct Case {
    const char* name;
    // Receives the parent object and the button, so that each case can spoil one condition in an
    // otherwise clickable setup.
    std::function<void(engine::Object& pause, engine::Button& resume)> arrange;
    const char* path;
    bool clicked;
    const char* logged;  // part of the log line, "" for none
  };
  const Case cases[] = {
      {"active", [](engine::Object&, engine::Button&) {}, "Canvas/Pause/Resume", true, ""},
      {"inactive itself", [](engine::Object&, engine::Button& b) { b.GetObject().SetActive(false); },
       "Canvas/Pause/Resume", false, "is inactive"},
      {"inactive parent", [](engine::Object& p, engine::Button&) { p.SetActive(false); },
       "Canvas/Pause/Resume", false, "is inactive"},
      {"not interactable", [](engine::Object&, engine::Button& b) { b.interactable = false; },
       "Canvas/Pause/Resume", false, "not interactable"},
      {"disabled button", [](engine::Object&, engine::Button& b) { b.SetEnabled(false); },
       "Canvas/Pause/Resume", false, "disabled"},
      {"no such object", [](engine::Object&, engine::Button&) {}, "Canvas/Pause/Nothing", false, "no object"},
      {"not a button", [](engine::Object&, engine::Button&) {}, "Canvas/Pause", false, "has no button"},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps one arrangement from leaking into the next.
    engine::World world;
    engine::Object& root = world.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    engine::Object& pause = world.CreateObject("Pause", &root);
    int clicks = 0;
    auto& resume = world.CreateObject("Resume", &pause).AddComponent<engine::Button>();
    resume.AddListener([&] { ++clicks; });
    c.arrange(pause, resume);
    // Starts after the arrangement, so the lines it holds come from the click alone.
    test::CapturedLog log;
    EXPECT_EQ(engine::UiSystem::Click(world, c.path), c.clicked) << c.name;
    EXPECT_EQ(clicks, c.clicked ? 1 : 0) << c.name;
    // The first character of "" is the terminating zero, which reads as false and selects the
    // branch that expects silence.
    if (*c.logged) {
      EXPECT_THAT(log.lines, ElementsAre(HasSubstr(c.logged))) << c.name;
    } else {
      EXPECT_TRUE(log.lines.empty()) << c.name;
    }
  }
}

// Its methods take nothing, a string by value, a string by reference and an int, so binding is
// tried with each kind of parameter.
struct Menu : engine::Behaviour {
  std::vector<std::string> calls;
  void PlayButt_() { calls.push_back("play"); }
  void Refrence(std::string link) { calls.push_back("open " + link); }
  void LogEvent(const std::string& id) { calls.push_back("event " + id); }
  void LevelCounter_1(int level) { calls.push_back("level " + std::to_string(level)); }
};

TEST_F(Clicks, BoundOperationsRunInOrderWithTheirStoredArguments) {
  Menu& menu = world.CreateObject("menu").AddComponent<Menu>();
  auto& button = world.CreateObject("Button", &canvas).AddComponent<engine::Button>();
  button.Bind(menu, &Menu::PlayButt_);
  button.Bind(menu, &Menu::Refrence, std::string("https://example.org/privacy"));
  button.Bind(menu, &Menu::LogEvent, std::string("menu_open"));
  // The 3 is given here and reaches the method at the click, where it shows up as "level 3".
  button.Bind(menu, &Menu::LevelCounter_1, 3);
  ASSERT_TRUE(button.Click());
  EXPECT_THAT(menu.calls,
              ElementsAre("play", "open https://example.org/privacy", "event menu_open", "level 3"));
}

TEST_F(Clicks, ABoundTargetThatIsGoneIsSkippedWithAWarning) {
  engine::Object& menuObject = world.CreateObject("menu");
  Menu& menu = menuObject.AddComponent<Menu>();
  auto& button = world.CreateObject("Button", &canvas).AddComponent<engine::Button>();
  button.Bind(menu, &Menu::PlayButt_);
  int after = 0;
  button.AddListener([&] { ++after; });
  // The menu reference must not be used after this, since its object is being destroyed. The test
  // therefore looks at the listener's counter and the log instead of the recorded calls.
  world.Destroy(menuObject);
  Frame();
  test::CapturedLog log;
  // Still true although one handler was skipped: the result says that the button took the click,
  // not that each handler ran.
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(after, 1);
  EXPECT_THAT(log.lines, ElementsAre(HasSubstr("target is gone")));
}

TEST_F(Clicks, AHandlerMayHideItsOwnButtonAndTheRestStillRuns) {
  auto& button = world.CreateObject("Button", &canvas).AddComponent<engine::Button>();
  std::vector<std::string> journal;
  button.AddListener([&] {
    journal.push_back("hide");
    button.GetObject().SetActive(false);
    // Empties the handler list while Click() is working through it, and "second" must run all the
    // same. It is the last statement because it may destroy the lambda that is running.
    button.onClick.clear();
  });
  button.AddListener([&] { journal.push_back("second"); });
  EXPECT_TRUE(button.Click());
  EXPECT_THAT(journal, ElementsAre("hide", "second"));
  // The first handler left the button inactive, so this click is refused.
  EXPECT_FALSE(button.Click());
}

TEST_F(Clicks, ACopiedButtonCallsTheCopyOfItsTarget) {
  engine::Object& prefab = world.CreateObject("prefab", &canvas);
  Menu& menu = prefab.AddComponent<Menu>();
  // The target sits on the same object as the button. Instantiate() therefore has to point the
  // copy's binding at the copied Menu, or the click below would be recorded in the prefab.
  prefab.AddComponent<engine::Button>().Bind(menu, &Menu::PlayButt_);
  engine::Object& copy = world.Instantiate(prefab, &canvas);
  ASSERT_TRUE(copy.GetComponent<engine::Button>()->Click());
  EXPECT_TRUE(menu.calls.empty());
  EXPECT_THAT(copy.GetComponent<Menu>()->calls, ElementsAre("play"));
}

}  // namespace
