// scenes: the game's content, built in code.
//
// What the folder guarantees
// - models/ (models.h): every model of the game as a function that builds an object hierarchy of
//   MeshRenderers under one root, with procedural clips (ModelPose) for the animated ones and the
//   clip and parameter names in models/clip_names.h.
// - scene_list.h: every scene registered in one place, in build order (the splash at index 0,
//   "MainMenu", "GamePlay", "GameOver", then "sandbox"); nowhere else registers a scene.
// - kit/ (kit.h): the building blocks every scene uses: placing, waypoint loops, effects,
//   breakables, prey and captors, the player animal and its camera, the level controller, widgets
//   and the level's heads-up display.
// - gameplay/ (gameplay_scene.h): the level scene "GamePlay": the City and the Village and their
//   twenty level tables (layout.h), built into each kind's ten level objects per map.
// - sandbox/ (sandbox.h): a small playable City block, the scene "sandbox", for trying things.
// - map_bounds.h: keeps the player animal inside the map's walkable area.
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
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/kit/kit.h"
#include "scenes/map_bounds.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/scene_list.h"
