// scenes: the game's content, built in code.
//
// What the folder guarantees
// - models/ (models.h): every model of the game as a function that builds an object hierarchy of
//   MeshRenderers under one root, with procedural clips (ModelPose) for the animated ones and the
//   clip and parameter names in models/clip_names.h.
// - sandbox/ (sandbox.h): a small playable City block registered as the scene "sandbox".
// - follow_camera.h: the third-person camera behind and above the player animal.
// - button_hotkey.h: an input button that presses an on-screen button.
// - effect_motion.h: the swell, rise and spin of a shown effect.
// - Scene builders create objects only inside a World::BuildScope (the scene load's own, or one of
//   their own), so every field is set before any hook runs. They use engine and gameplay headers
//   only: nothing here draws, plays sound or reads files except the sound files a builder is told
//   about.
#pragma once

#include "scenes/button_hotkey.h"
#include "scenes/effect_motion.h"
#include "scenes/follow_camera.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/sandbox.h"
