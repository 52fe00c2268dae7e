// The heads-up display: energy, score, the counter bars, the joystick and the attack control, the
// pause panel and the messages, wired to the level controller that keeps them up to date.
#include "scenes/kit/hud.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "engine/settings/settings.h"
#include "engine/ui/ui.h"
#include "gameplay/game_controller.h"
#include "scenes/button_hotkey.h"
#include "scenes/feel/hud_pulse.h"
#include "scenes/feel/marks.h"
#include "scenes/kit/loading.h"
#include "scenes/kit/widgets.h"

namespace scenes::kit {
namespace {

using engine::UiRect;
using Label = engine::Ref<engine::TextLabel>;
using gameplay::Target;

// Builds the whole display under one canvas object and hands the level controller references to
// the parts it updates, while buttons are bound back to the controller's methods. Values thus flow
// from controller to labels, and presses flow the other way. BuildHud runs the builders in turn
// and shares one map of targets across the counter bars, so that each target has a single label
// the controller writes and the repeats follow it. Panels and messages that belong to a later
// moment are built inactive.
const engine::UiColor kEnergy{0.98f, 0.62f, 0.12f, 1};
const engine::UiColor kAttack{0.86f, 0.18f, 0.14f, 0.9f};
const engine::UiColor kEat{0.35f, 0.6f, 0.25f, 0.9f};

constexpr float kLeastCounterWidth = 132;
constexpr float kCounterPadding = 16;
constexpr float kCaptionSize = 36;  // the least text size a phone in landscape shows legibly
constexpr float kValueSize = 50;
constexpr float kIconSize = 52;
constexpr float kIconInset = 10;
constexpr float kIconColumn = kIconSize + kIconInset;
constexpr float kIconLetterSize = kCaptionSize;
constexpr float kRoundButton = 250;
constexpr int kLoadingSortOrder = 1;  // above the HUD (0), below the ad and consent overlays

// Shows the text of another label: a counter that sits on more than one bar. It ticks after the
// level controller (the HUD comes later in hierarchy order), so it shows the same frame's value.
class LabelCopy : public engine::Behaviour {
 public:
  Label source;
  Label copy;
  void Update() override {
    // Both references are tested first, so nothing is copied if either one is empty.
    if (source && copy) copy->text = source->text;
  }
};

engine::Button& AddRoundButton(engine::World& world, const char* name, engine::Object& parent,
                               engine::UiColor colour, const char* text) {
  // Attack and Eat both get this corner, so they overlap exactly and only one should be active at
  // a time. Half the size as corner radius makes the square a circle.
  return AddButton(world, name, parent, UiRect::Fixed({1, 1}, {-80, -80}, {kRoundButton, kRoundButton}),
                   colour, text, 46, kRoundButton / 2);
}

void BuildEnergyAndScore(engine::World& world, engine::Object& hud, GameController& c,
                         feel::HudPulse& pulse) {
  engine::Object& frame =
      AddPanel(world, "Energy", hud, UiRect::Fixed({0, 0}, {40, 36}, {480, 64}), colours::kFrame);
  engine::Object& bar = Widget(world, "Bar", frame, UiRect::Stretch({0, 0}, {1, 1}, 8));
  auto& fill = bar.AddComponent<engine::FillImage>();
  fill.color = kEnergy;
  fill.backgroundColor = {0.18f, 0.18f, 0.2f, 0.9f};
  UiRect captionRect = UiRect::Stretch();
  captionRect.sizeDelta = {-44, 0};  // the frame's whole height, so a larger text size has room
  auto& caption = AddText(world, "Caption", frame, captionRect, "ENERGY", kCaptionSize);
  caption.align = engine::TextAlign::Left;
  c.healthbar = engine::Ref<engine::FillImage>(fill);
  pulse.energy = engine::Ref<engine::FillImage>(fill);
  pulse.energyFrame = engine::Ref<engine::UiRect>(*frame.GetComponent<UiRect>());

  engine::Object& score =
      AddPanel(world, "Score", hud, UiRect::Fixed({1, 0}, {-40, 36}, {300, 110}), colours::kFrame);
  AddText(world, "Caption", score, UiRect::Stretch({0, 0}, {1, 0.4f}), "SCORE", kCaptionSize, colours::kGold);
  c.Scoretext = Label(AddText(world, "Value", score, UiRect::Stretch({0, 0.35f}, {1, 1}), "0", 56));
}

// Each counter of a bar is as wide as the widest caption of the bar, or its icon beside a two-digit
// count, needs at the text size.
float CounterWidth(const engine::World& world, const CounterBar& bar) {
  const auto* settings = world.GetServices().settings;
  const float scale = settings ? settings->TextScale() : 1.0f;
  float width =
      std::max(kLeastCounterWidth,
               kIconColumn + engine::EstimateTextWidth("00", kValueSize * scale, true) + kCounterPadding);
  for (const Target target : bar.targets)
    width = std::max(width, engine::EstimateTextWidth(CounterCaption(target), kCaptionSize * scale, true) +
                                kCounterPadding);
  return width;
}

// A counter: its caption across the top, beneath it the kind's icon (the shape and letter its
// edge marker shows) beside the count.
Label BuildCounter(engine::World& world, engine::Object& slot, Target target, const feel::Mark& mark,
                   feel::HudPulse::Counter& pulsed) {
  Label caption(AddText(world, "Caption", slot, UiRect::Stretch({0, 0}, {1, 0.4f}), CounterCaption(target),
                        kCaptionSize, colours::kGold));
  engine::Object& icon =
      feel::BuildMarkIcon(world, slot, UiRect::Fixed({0, 0.675f}, {kIconInset, 0}, {kIconSize, kIconSize}),
                          mark, kIconLetterSize);
  pulsed.icons.emplace_back(*icon.GetComponent<engine::UiShape>());
  UiRect count = UiRect::Stretch({0, 0.35f}, {1, 1});
  count.sizeDelta.x = -kIconColumn;
  count.anchoredPosition.x = kIconColumn / 2;
  Label value(AddText(world, "Value", slot, count, "0", kValueSize));
  pulsed.values.push_back(value);
  pulsed.captions.push_back(caption);
  return value;
}

engine::Object& BuildCounterBar(engine::World& world, engine::Object& hud, GameController& c,
                                const CounterBar& bar, std::map<Target, Label>& shown,
                                feel::HudPulse& pulse) {
  const float width = CounterWidth(world, bar);
  const feel::Palette palette = feel::PaletteOf(world);
  const glm::vec2 size{width * static_cast<float>(bar.targets.size()), kCounterBarHeight};
  engine::Object& row =
      AddPanel(world, bar.name, hud, UiRect::Fixed({0.5f, 0}, {0, kCounterBarTop}, size), colours::kFrame);
  for (std::size_t i = 0; i < bar.targets.size(); ++i) {
    const Target target = bar.targets[i];
    engine::Object& slot =
        Widget(world, CounterCaption(target), row,
               UiRect::Fixed({0, 0}, {width * static_cast<float>(i), 0}, {width, kCounterBarHeight}));
    const std::size_t index = gameplay::Index(target);
    const Label value =
        BuildCounter(world, slot, target, feel::TargetMarks(palette)[index], pulse.counters[index]);
    auto [first, added] = shown.emplace(target, value);
    if (added) {
      c.*GameController::kCounterLabels[index] = value;
    } else {
      auto& copy = slot.AddComponent<LabelCopy>();
      copy.source = first->second;
      copy.copy = value;
    }
  }
  return row;
}

void BuildControls(engine::World& world, engine::Object& hud, GameController& c) {
  engine::Object& stick = Widget(world, "Joystick", hud, UiRect::Fixed({0, 1}, {70, -70}, {340, 340}));
  stick.AddComponent<engine::OnScreenJoystick>();
  c.joystick = engine::Ref<engine::Object>(stick);

  // Both answer as the thumb lands and hold "Attack" while it stays, like Space; the other thumb
  // keeps the joystick.
  engine::Button& attack = AddRoundButton(world, "Attack", hud, kAttack, "ATTACK");
  attack.heldInput = "Attack";
  attack.Bind(c, &GameController::AttackButton_);
  c.Attack1 = engine::Ref<engine::Object>(attack.GetObject());
  engine::Button& eat = AddRoundButton(world, "Eat", hud, kEat, "EAT!");
  eat.heldInput = "Attack";
  eat.Bind(c, &GameController::EatAnimal_);
  eat.GetObject().SetActive(false);
  c.Attack2 = engine::Ref<engine::Object>(eat.GetObject());

  // Holding the attack key attacks again each time the attack clip ends; the player may choose a
  // press to start and a press to stop instead (kAttackMode).
  auto& keys = hud.AddComponent<ButtonHotkey>();
  keys.targets = {engine::Ref<engine::Button>(attack), engine::Ref<engine::Button>(eat)};
  keys.repeatSeconds = static_cast<float>(GameController::kAttackShowSeconds);
  keys.toggleWith = engine::kAttackMode;
}

// The pause button is one of the controls: a scene's shades (its tutorial, the ad countdown) cover
// it as they cover the others, and the pause panel opens over them all.
engine::Button& BuildPauseButton(engine::World& world, engine::Object& hud, GameController& c) {
  engine::Button& pause =
      AddTextButton(world, "Pause", hud, UiRect::Fixed({1, 0}, {-40, 170}, {130, 110}), "II");
  pause.Bind(c, &GameController::Pausebutt);
  return pause;
}

// The pause panel with its three ways on.
void BuildPausePanel(engine::World& world, engine::Object& hud, GameController& c, engine::Button& pause) {
  engine::Object& panel = AddPanel(world, "ResumePanel", hud, UiRect::Stretch(), colours::kShade, 0);
  panel.GetComponent<engine::Panel>()->blocksPointer = true;
  // The title and the buttons lie on an opaque card: a message or a task panel still up beneath
  // the shade does not show through them.
  AddPanel(world, "Card", panel, UiRect::Fixed({0.5f, 0.5f}, {0, -20}, {760, 720}), colours::kCard, 28);
  AddText(world, "Title", panel, UiRect::Fixed({0.5f, 0.5f}, {0, -260}, {1000, 150}), "PAUSED", 110,
          colours::kGold);
  struct Choice {
    const char* name;
    void (GameController::*operation)();
  };
  const Choice choices[] = {{"RESUME", &GameController::Resumebutt},
                            {"RESTART", &GameController::Reset},
                            {"HOME", &GameController::Home}};
  engine::Button* resume = nullptr;
  for (std::size_t i = 0; i < std::size(choices); ++i) {
    const UiRect rect = UiRect::Fixed({0.5f, 0.5f}, {0, -60 + 150 * static_cast<float>(i)}, {460, 120});
    engine::Button& button = AddTextButton(world, choices[i].name, panel, rect, choices[i].name);
    button.Bind(c, choices[i].operation);
    if (!resume) resume = &button;
  }
  panel.AddComponent<FocusKeys>();
  panel.SetActive(false);
  c.ResumePanel = engine::Ref<engine::Object>(panel);

  // Escape resumes while the panel is up and pauses otherwise.
  auto& keys = hud.AddComponent<ButtonHotkey>();
  keys.button = "Pause";
  keys.targets = {engine::Ref<engine::Button>(*resume), engine::Ref<engine::Button>(pause)};
}

// Messages and overlays, hidden until the level controller shows them. The messages lie beneath
// the pause panel: "LEVEL COMPLETE!" stays up through the completion wait, which may be paused.
void BuildMessages(engine::World& world, engine::Object& hud, GameController& c) {
  auto hidden = [](engine::TextLabel& label) -> engine::TextLabel& {
    label.GetObject().SetActive(false);
    return label;
  };
  c.EatSomeAnimal = engine::Ref<engine::Object>(
      hidden(AddText(world, "EatSomeAnimal", hud, UiRect::Fixed({0.5f, 1}, {0, -200}, {1000, 70}),
                     "Out of energy: eat something!", 44, colours::kGold))
          .GetObject());
  c.LevelCompleted =
      Label(hidden(AddText(world, "LevelCompleted", hud, UiRect::Fixed({0.5f, 0.5f}, {0, -120}, {1400, 150}),
                           "LEVEL COMPLETE!", 110, colours::kGold)));
  c.LevelFailed =
      Label(hidden(AddText(world, "LevelFailed", hud, UiRect::Fixed({0.5f, 0.5f}, {0, -120}, {1400, 150}),
                           "CAUGHT!", 120, colours::kAlarm)));
  // The overlay has a canvas of its own drawn after the HUD's, so whatever a scene adds to the HUD
  // later (its task panels and their button, the tutorial) stays beneath it and takes no click.
  engine::Object& overlay = world.CreateObject("LoadingOverlay");
  overlay.AddComponent<engine::Canvas>().sortOrder = kLoadingSortOrder;
  // The loading screen of every scene change: opaque, so the message of the completion wait beneath
  // it does not show through beside its caption.
  c.Loading = engine::Ref<engine::Object>(AddLoadingScreen(world, "Loading", overlay));
}

}  // namespace

const char* CounterCaption(Target target) {
  static constexpr std::array<const char*, gameplay::kTargetCount> captions = {"MEN",  "SHEEP", "RABBITS",
                                                                               "COWS", "BUSES", "HOUSES"};
  return captions[gameplay::Index(target)];
}

Hud BuildHud(engine::World& world, GameController& controller, std::span<const CounterBar> bars,
             const ScenePanels& scenePanels) {
  Hud built;
  engine::Object& hud = world.CreateObject("HUD");
  hud.AddComponent<engine::Canvas>();
  built.root = &hud;
  auto& pulse = hud.AddComponent<feel::HudPulse>();
  pulse.controller = engine::Ref<GameController>(controller);
  BuildEnergyAndScore(world, hud, controller, pulse);
  std::map<Target, Label> shown;
  for (const CounterBar& bar : bars)
    built.bars.push_back(&BuildCounterBar(world, hud, controller, bar, shown, pulse));
  BuildControls(world, hud, controller);
  engine::Button& pause = BuildPauseButton(world, hud, controller);
  if (scenePanels) scenePanels(hud);
  BuildMessages(world, hud, controller);
  BuildPausePanel(world, hud, controller, pause);
  return built;
}

}  // namespace scenes::kit
