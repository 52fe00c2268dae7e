// scenes/feel: what a level shows and plays on top of its rules so that every bite, smash and
// danger reads at a glance: score popups, pooled debris and dust, camera shake, the heads-up
// display's pulses, edge arrows to the targets still needed, a marker and a red edge for a captor
// closing in, and its siren.
//
// Contract
// - Presentation only: nothing here writes a game value (scores, counters, energy, time, bodies,
//   the save) or draws on the game's random numbers, so a run plays out exactly as without it.
//   Its own motion runs on scaled game time and freezes with the game.
// - Fixed cost: the debris and popups are pools made when the scene is built; a break takes from
//   them (the oldest piece is reused when all are busy) and allocates nothing.
// - feedback.h: Feedback (popups, debris, shake) and the FeedbackCue that effects carry.
// - hud_pulse.h: the energy bar's pulse on a refill; the target counters' pulse and grey at 0.
// - guidance.h: the edge arrows, the captor marker, the red edge and the siren.
// - captions.h: the caption line for the siren and the smashes out of view.
// - view.h: where a world point shows on a canvas.
// - build.h: puts all of it into a level scene.
#pragma once

#include "scenes/feel/build.h"
#include "scenes/feel/captions.h"
#include "scenes/feel/feedback.h"
#include "scenes/feel/guidance.h"
#include "scenes/feel/hud_pulse.h"
#include "scenes/feel/view.h"
