// The heads-up display: energy, score, the six target counters, the joystick and the attack
// control, wired to the level controller that keeps them up to date.
#include <array>
#include <string>

#include "engine/ui/ui.h"
#include "gameplay/game_controller.h"
#include "scenes/button_hotkey.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

using engine::UiRect;
using Label = engine::Ref<engine::TextLabel>;

// The fourth value is opacity: frames at 0.55 let the scene show through.
const engine::UiColor kFrame{0.05f, 0.07f, 0.1f, 0.55f};
const engine::UiColor kEnergy{0.98f, 0.62f, 0.12f, 1};
const engine::UiColor kAttack{0.86f, 0.18f, 0.14f, 0.9f};
const engine::UiColor kEat{0.35f, 0.6f, 0.25f, 0.9f};
const engine::UiColor kGold{1, 0.85f, 0.3f, 1};

// Width of one counter slot; six captions make the row 6 * 132 = 792 wide.
constexpr float kCounterWidth = 132;
// Counter captions in the level controller's counter order.
constexpr std::array<const char*, 6> kCaptions = {"MEN", "SHEEP", "RABBITS", "COWS", "BUSES", "HOUSES"};

// Each visible element below is made through this helper: a named child of its parent that carries
// its own placement, so moving or hiding a parent takes its children along.
engine::Object& Widget(engine::World& world, const char* name, engine::Object& parent, const UiRect& rect) {
  engine::Object& object = world.CreateObject(name, &parent);
  object.AddComponent<UiRect>(rect);
  return object;
}

// The label sits on an object of its own, so it can be hidden without touching its neighbours. The
// reference is returned for callers that change the alignment or hand the label to the controller.
engine::TextLabel& AddText(engine::World& world, const char* name, engine::Object& parent, const UiRect& rect,
                           std::string text, float size, engine::UiColor colour = {1, 1, 1, 1}) {
  auto& label = Widget(world, name, parent, rect).AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = colour;
  label.bold = true;
  return label;
}

engine::Object& AddPanel(engine::World& world, const char* name, engine::Object& parent, const UiRect& rect,
                         engine::UiColor colour, float corner = 14) {
  engine::Object& object = Widget(world, name, parent, rect);
  auto& panel = object.AddComponent<engine::Panel>();
  panel.color = colour;
  panel.cornerRadius = corner;
  // Frames are decoration and let the pointer through; the full-screen overlays switch this back
  // on after the call.
  panel.blocksPointer = false;
  return object;
}

// Every button made here takes the same rectangle in the same corner, so two of them overlap
// exactly and only one should be active at a time.
engine::Button& AddRoundButton(engine::World& world, const char* name, engine::Object& parent,
                               engine::UiColor colour, const char* text) {
  engine::Object& object = Widget(world, name, parent, UiRect::Fixed({1, 1}, {-80, -80}, {250, 250}));
  auto& button = object.AddComponent<engine::Button>();
  button.normalColor = colour;
  // Both shades derive from the one colour passed in: a red of 0.86 becomes 0.946 under the
  // pointer and 0.645 when pressed.
  button.hoverColor = colour * 1.1f;
  button.pressedColor = colour * 0.75f;
  // Half of the 250 side, which turns the square into a circle; change both together.
  button.cornerRadius = 125;
  AddText(world, "Caption", object, UiRect::Stretch(), text, 46);
  return button;
}

// Builds the two frames and stores only the parts that change, the energy fill and the score
// value, in the controller; the captions stay fixed.
void BuildEnergyAndScore(Site& site, engine::Object& hud, GameController& c) {
  engine::World& world = site.world;
  engine::Object& frame = AddPanel(world, "Energy", hud, UiRect::Fixed({0, 0}, {40, 36}, {480, 64}), kFrame);
  engine::Object& bar = Widget(world, "Bar", frame, UiRect::Stretch({0, 0}, {1, 1}, 8));
  auto& fill = bar.AddComponent<engine::FillImage>();
  fill.color = kEnergy;
  fill.backgroundColor = {0.18f, 0.18f, 0.2f, 0.9f};
  auto& caption = AddText(world, "Caption", frame, UiRect::Stretch({0, 0}, {1, 1}, 22), "ENERGY", 30);
  caption.align = engine::TextAlign::Left;
  c.healthbar = engine::Ref<engine::FillImage>(fill);

  engine::Object& score = AddPanel(world, "Score", hud, UiRect::Fixed({1, 0}, {-40, 36}, {300, 110}), kFrame);
  // The bands are fractions of the 110 high panel: the caption takes 0 to 44 and the value 38.5 to
  // 110, a slight overlap that leaves room for the larger digits.
  AddText(world, "Caption", score, UiRect::Stretch({0, 0}, {1, 0.4f}), "SCORE", 28, kGold);
  c.Scoretext = Label(AddText(world, "Value", score, UiRect::Stretch({0, 0.35f}, {1, 1}), "0", 56));
}

// One index ties together the caption, the starting count and the controller's label member, so
// the three tables must keep the same order and length.
void BuildCounters(Site& site, engine::Object& hud, GameController& c) {
  engine::World& world = site.world;
  const glm::vec2 size{kCounterWidth * static_cast<float>(kCaptions.size()), 110};
  engine::Object& row = AddPanel(world, "Targets", hud, UiRect::Fixed({0.5f, 0}, {0, 36}, size), kFrame);
  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    // Slots lie side by side from the row's left edge: index 3, COWS, starts at 3 * 132 = 396.
    engine::Object& slot =
        Widget(world, kCaptions[i], row,
               UiRect::Fixed({0, 0}, {kCounterWidth * static_cast<float>(i), 0}, {kCounterWidth, 110}));
    AddText(world, "Caption", slot, UiRect::Stretch({0, 0}, {1, 0.4f}), kCaptions[i], 24, kGold);
    // The count is copied into text at this moment, so targets added to the site later would not
    // appear in this starting value.
    auto& value = AddText(world, "Value", slot, UiRect::Stretch({0, 0.35f}, {1, 1}),
                          std::to_string(site.targets[i]), 50);
    // The table holds pointers to members, so this fills the controller's label field for slot i.
    c.*GameController::kCounterLabels[i] = Label(value);
  }
}

void BuildControls(Site& site, engine::Object& hud, GameController& c) {
  engine::World& world = site.world;
  engine::Object& stick = Widget(world, "Joystick", hud, UiRect::Fixed({0, 1}, {70, -70}, {340, 340}));
  stick.AddComponent<engine::OnScreenJoystick>();
  c.joystick = engine::Ref<engine::Object>(stick);

  engine::Button& attack = AddRoundButton(world, "Attack", hud, kAttack, "ATTACK");
  attack.Bind(c, &GameController::AttackButton_);
  c.Attack1 = engine::Ref<engine::Object>(attack.GetObject());
  engine::Button& eat = AddRoundButton(world, "Eat", hud, kEat, "EAT!");
  eat.Bind(c, &GameController::EatAnimal_);
  // Eat shares Attack's place, so it starts hidden; the controller receives both objects and can
  // swap them.
  eat.GetObject().SetActive(false);
  c.Attack2 = engine::Ref<engine::Object>(eat.GetObject());

  auto& keys = hud.AddComponent<ButtonHotkey>();
  keys.targets = {engine::Ref<engine::Button>(attack), engine::Ref<engine::Button>(eat)};
}

// Unlike the round buttons, these take their rectangle from the caller and share one fixed set of
// blue shades.
engine::Button& AddTextButton(engine::World& world, const char* name, engine::Object& parent,
                              const UiRect& rect, const char* text) {
  engine::Object& object = Widget(world, name, parent, rect);
  auto& button = object.AddComponent<engine::Button>();
  button.normalColor = {0.2f, 0.45f, 0.8f, 1};
  button.hoverColor = {0.28f, 0.55f, 0.92f, 1};
  button.pressedColor = {0.14f, 0.32f, 0.6f, 1};
  button.cornerRadius = 30;
  AddText(world, "Caption", object, UiRect::Stretch(), text, 48);
  return button;
}

// The pause button and the pause panel with its three ways on.
void BuildPause(Site& site, engine::Object& hud, GameController& c) {
  engine::World& world = site.world;
  // Sits under the score panel with the same right margin: that panel ends at 36 + 110 = 146,
  // leaving a gap of 24.
  engine::Button& pause =
      AddTextButton(world, "Pause", hud, UiRect::Fixed({1, 0}, {-40, 170}, {130, 110}), "II");
  pause.Bind(c, &GameController::Pausebutt);

  engine::Object& panel =
      AddPanel(world, "ResumePanel", hud, UiRect::Stretch(), {0.02f, 0.03f, 0.06f, 0.8f}, 0);
  // While the panel is up it must catch the pointer, or presses could reach the controls behind
  // it.
  panel.GetComponent<engine::Panel>()->blocksPointer = true;
  AddText(world, "Title", panel, UiRect::Fixed({0.5f, 0.5f}, {0, -260}, {1000, 150}), "PAUSED", 110, kGold);
  // The name serves as both object name and caption; the operation is the controller method the
  // button calls.
  struct Choice {
    const char* name;
    void (GameController::*operation)();
  };
  const Choice choices[] = {{"RESUME", &GameController::Resumebutt},
                            {"RESTART", &GameController::Reset},
                            {"HOME", &GameController::Home}};
  engine::Button* resume = nullptr;
  for (std::size_t i = 0; i < std::size(choices); ++i) {
    // Offsets from the centre run -60, 90 and 240; with a height of 120 that leaves 30 between
    // buttons.
    const UiRect rect = UiRect::Fixed({0.5f, 0.5f}, {0, -60 + 150 * static_cast<float>(i)}, {460, 120});
    engine::Button& button = AddTextButton(world, choices[i].name, panel, rect, choices[i].name);
    button.Bind(c, choices[i].operation);
    // Keeps the first button for the hotkey below, so RESUME must stay first in the table. The
    // table is not empty, so the pointer is set by the time it is dereferenced.
    if (!resume) resume = &button;
  }
  panel.SetActive(false);
  c.ResumePanel = engine::Ref<engine::Object>(panel);

  // Escape resumes while the panel is up and pauses otherwise.
  auto& keys = hud.AddComponent<ButtonHotkey>();
  keys.button = "Pause";
  keys.targets = {engine::Ref<engine::Button>(*resume), engine::Ref<engine::Button>(pause)};
}

// Messages and overlays, hidden until the level controller shows them.
void BuildMessages(Site& site, engine::Object& hud, GameController& c) {
  engine::World& world = site.world;
  // Deactivates the label's object and returns the same label, so creating, hiding and storing fit
  // in one expression.
  auto hidden = [](engine::TextLabel& label) -> engine::TextLabel& {
    label.GetObject().SetActive(false);
    return label;
  };
  // The controller holds this message as an object, while the two results below are held as
  // labels, hence the extra step to the object.
  c.EatSomeAnimal = engine::Ref<engine::Object>(
      hidden(AddText(world, "EatSomeAnimal", hud, UiRect::Fixed({0.5f, 1}, {0, -200}, {1000, 70}),
                     "Out of energy: eat something!", 44, kGold))
          .GetObject());
  c.LevelCompleted =
      Label(hidden(AddText(world, "LevelCompleted", hud, UiRect::Fixed({0.5f, 0.5f}, {0, -120}, {1400, 150}),
                           "LEVEL COMPLETE!", 110, kGold)));
  // Uses the same rectangle as the completed message, so the two are meant to be shown one at a
  // time.
  c.LevelFailed =
      Label(hidden(AddText(world, "LevelFailed", hud, UiRect::Fixed({0.5f, 0.5f}, {0, -120}, {1400, 150}),
                           "CAUGHT!", 120, {1, 0.3f, 0.25f, 1})));
  engine::Object& loading = AddPanel(world, "Loading", hud, UiRect::Stretch(), {0, 0, 0, 0.85f}, 0);
  // Stops presses from reaching the rest of the display while loading is shown.
  loading.GetComponent<engine::Panel>()->blocksPointer = true;
  AddText(world, "Caption", loading, UiRect::Stretch(), "LOADING...", 80);
  loading.SetActive(false);
  c.Loading = engine::Ref<engine::Object>(loading);
}

}  // namespace

// Needs the level controller built first, and the targets counted, since the counters read them
// here. Without a controller nothing is created, as every part is wired to its fields or methods.
void BuildHud(Site& site) {
  if (!site.controller) return;
  engine::Object& hud = site.world.CreateObject("HUD");
  hud.AddComponent<engine::Canvas>();
  GameController& c = *site.controller;
  BuildEnergyAndScore(site, hud, c);
  BuildCounters(site, hud, c);
  BuildControls(site, hud, c);
  BuildPause(site, hud, c);
  BuildMessages(site, hud, c);
}

}  // namespace scenes::sandbox
