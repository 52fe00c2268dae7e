// scenes/kit: the building blocks every scene is assembled from, so no two scenes grow their own
// copy of "a prey on a waypoint loop" or "a round button with a caption".
//
// What the kit guarantees
// - Each helper builds or equips objects of the world it is given, inside the caller's
//   World::BuildScope (scene builders hold one), and sets every field before any hook can run.
// - Places are Spots on the ground (x, z, a turn about +Y in degrees: 0 faces +Z, 90 faces +X).
// - placing.h: placing, solid boxes around models, waypoints and closed waypoint loops.
// - props.h: the scene's sounds, effects that show and hide themselves, the three kinds of
//   breakable props (Breakhouse, ObjectBreak with its kind code, ObjectBreak2).
// - actors.h: prey of the four kinds with their catch, and the captor with its cage truck.
// - player.h: a player animal with its colliders, movement and clips; the follow camera.
// - level.h: the level controller with its wreck template and sound object.
// - widgets.h: text, panels and buttons on a 1920x1080 reference canvas.
// - notice_panel.h: a notice with an OK button over every screen, kept across scenes.
// - ad_service.h: the ad service object a run's first scene carries.
// - hud.h: the level's heads-up display: energy, score, counter bars, joystick, attack control,
//   pause button and panel, messages and the loading overlay.
#pragma once

#include "scenes/kit/actors.h"
#include "scenes/kit/ad_service.h"
#include "scenes/kit/hud.h"
#include "scenes/kit/level.h"
#include "scenes/kit/loading.h"
#include "scenes/kit/notice_panel.h"
#include "scenes/kit/placing.h"
#include "scenes/kit/player.h"
#include "scenes/kit/props.h"
#include "scenes/kit/widgets.h"
