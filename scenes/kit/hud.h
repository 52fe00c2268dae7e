// scenes/kit/hud: the heads-up display of a level, wired to its level controller.
//
// Under one "HUD" canvas: the energy bar, the score, one or more counter bars (each a row of
// target counters; a target shown on several bars has its controller label on the first and a
// copy of that label on the others), the on-screen joystick, the attack control (Space presses it)
// and the eat control shown at empty energy, the pause button (Escape) with the "ResumePanel"
// (RESUME, RESTART, HOME; Escape resumes), the out-of-energy message, the level complete and failed
// labels. Every GameController field they stand for is set. The energy bar and the counters pulse
// as they change (feel::HudPulse). A scene's own panels (task panels, a
// tutorial) are built by the hook BuildHud is given, over the controls (the pause button among
// them) and beneath the messages and the pause panel, so pausing covers them all. The "Loading" overlay sits
// on a canvas of its own ("LoadingOverlay") drawn over the HUD and whatever a scene adds to it later.
//
// Layout: nothing of the HUD lies under the standard banner, which sits at the top centre. The
// counter bars hang below the strip kept for it (kTopBannerStrip); the energy bar and the score
// sit in the top corners beside it; panels that open under the bars start at kBelowCounterBars.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "gameplay/level_targets.h"

class GameController;

namespace scenes::kit {

struct CounterBar {
  const char* name;
  std::vector<gameplay::Target> targets;  // in display order
};

// The height of the strip along the top edge kept for the standard banner, in HUD reference pixels:
// its 320x50 on the ad layer's 960x540 reference is 640x100 on the HUD's 1920x1080, at any window
// size (both canvases scale alike). The banner spans the middle 640 of the width; the corners stay
// free.
inline constexpr float kTopBannerStrip = 100;
// Where the counter bars sit, and the first row free below them.
inline constexpr float kCounterBarTop = kTopBannerStrip + 16;
inline constexpr float kCounterBarHeight = 110;
inline constexpr float kBelowCounterBars = kCounterBarTop + kCounterBarHeight + 24;

// The captions of the counters, by target ("MEN", "SHEEP", ...).
const char* CounterCaption(gameplay::Target target);

struct Hud {
  engine::Object* root = nullptr;
  std::vector<engine::Object*> bars;  // in the order given
};

// Builds a scene's panels under the HUD root, between the controls and the pause panel.
using ScenePanels = std::function<void(engine::Object& hud)>;

// The bars start active; the caller hides those a map does not use.
Hud BuildHud(engine::World& world, GameController& controller, std::span<const CounterBar> bars,
             const ScenePanels& scenePanels = {});

}  // namespace scenes::kit
