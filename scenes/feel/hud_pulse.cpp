/*
 * Turns changes in the level controller's numbers into short animations on the display. Start
 * records the look the labels, icons and energy bar were built with. Update compares the counters
 * and health with the previous frame's, starts a timer on a drop or a refill, then lets
 * ShowCounter and ShowEnergy run the timers down. Sizes and colours are worked out afresh from the
 * recorded looks, so repeated pulses don't add up.
 */
#include "scenes/feel/hud_pulse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/settings/settings.h"
#include "gameplay/game_controller.h"

namespace scenes::feel {
namespace {

constexpr float kSwell = 0.45f;  // share of the size added at the pulse's height
constexpr float kEnergySwell = 0.12f;
constexpr engine::UiColor kGrey{0.55f, 0.56f, 0.6f, 0.75f};
constexpr engine::UiColor kFlash{1, 1, 1, 1};
constexpr engine::UiColor kGlow{1, 0.95f, 0.6f, 1};

// 0 at both ends of a pulse, 1 at its middle.
float Bump(float left) {
  // `left` counts down, so a pulse rises and falls as a half sine: with 0.225 of the 0.45 seconds
  // left it is sin(pi/2) = 1.
  return std::sin(3.14159265f * std::clamp(left / HudPulse::kPulseSeconds, 0.0f, 1.0f));
}

engine::UiColor Mixed(engine::UiColor a, engine::UiColor b, float t) { return a + (b - a) * t; }

template <class Each>
void ForLabels(const std::vector<engine::Ref<engine::TextLabel>>& labels, Each each) {
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (engine::TextLabel* label = labels[i].Get()) each(*label, i);
}

}  // namespace

void HudPulse::Start() {
  const engine::EngineSettings* settings = GetWorld().GetServices().settings;
  reducedMotion = settings && settings->ReducedMotion();
  for (std::size_t target = 0; target < counters.size(); ++target) {
    auto keep = [](std::vector<Look>& looks) {
      return [&looks](engine::TextLabel& label, std::size_t) {
        looks.push_back({label.fontSize, label.color});
      };
    };
    ForLabels(counters[target].values, keep(valueLooks[target]));
    ForLabels(counters[target].captions, keep(captionLooks[target]));
    // A missing icon still takes a slot, keeping the colours in step with the icons ShowCounter
    // walks by index.
    for (const auto& icon : counters[target].icons)
      iconColours[target].push_back(icon ? icon->color : engine::UiColor{1});
  }
  if (const engine::FillImage* bar = energy.Get()) energyColour = bar->color;
  if (const engine::UiRect* frame = energyFrame.Get()) frameSize = frame->sizeDelta;
}

void HudPulse::Update() {
  const GameController* level = controller.Get();
  if (!level) return;
  const float dt = GetWorld().GetTime().scaledDeltaTime;
  for (std::size_t target = 0; target < counters.size(); ++target) {
    const int count = level->*GameController::kCounters[target];
    if (started && count < last[target] && !reducedMotion) pulse[target] = kPulseSeconds;
    last[target] = count;
    ShowCounter(target, count, dt);
  }
  const float health = level->Health();
  // lastHealth starts at -1, so without `started` the first frame would count as a refill. Rises
  // of a thousandth or less in one frame start no pulse.
  if (started && health > lastHealth + 1e-3f && !reducedMotion) energyPulse = kPulseSeconds;
  lastHealth = health;
  started = true;
  ShowEnergy(dt);
}

void HudPulse::ShowCounter(std::size_t target, int count, float dt) {
  pulse[target] = std::max(0.0f, pulse[target] - dt);
  const float bump = Bump(pulse[target]);
  const bool done = count <= 0;
  ForLabels(counters[target].values, [&](engine::TextLabel& label, std::size_t i) {
    if (i >= valueLooks[target].size()) return;
    const Look& look = valueLooks[target][i];
    // At the height of the pulse a label of size 40 is drawn at 58.
    label.fontSize = look.size * (1 + kSwell * bump);
    // A counter that has just reached 0 plays out its flash before greying, while its caption and
    // icons grey at once.
    label.color = done && bump <= 0 ? kGrey : Mixed(look.colour, kFlash, bump);
  });
  ForLabels(counters[target].captions, [&](engine::TextLabel& label, std::size_t i) {
    if (i < captionLooks[target].size()) label.color = done ? kGrey : captionLooks[target][i].colour;
  });
  const std::vector<engine::Ref<engine::UiShape>>& icons = counters[target].icons;
  for (std::size_t i = 0; i < icons.size() && i < iconColours[target].size(); ++i)
    if (engine::UiShape* icon = icons[i].Get()) icon->color = done ? kGrey : iconColours[target][i];
}

void HudPulse::ShowEnergy(float dt) {
  energyPulse = std::max(0.0f, energyPulse - dt);
  const float bump = Bump(energyPulse);
  if (engine::FillImage* bar = energy.Get()) bar->color = Mixed(energyColour, kGlow, bump);
  if (engine::UiRect* frame = energyFrame.Get()) frame->sizeDelta = frameSize * (1 + kEnergySwell * bump);
}

}  // namespace scenes::feel
