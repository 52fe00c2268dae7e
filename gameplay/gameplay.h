// gameplay: the behaviours of the "GamePlay" scene.
//
// Contract
// - One GameController per level scene: it sets the level up from the stored choices in its Start,
//   keeps the heads-up display in step every frame, owns the energy, completes the level when all
//   six target counters are 0 and carries the level's buttons.
// - The captor (AnimalAttck_Main) fails the level when the object tagged "Animal" enters its
//   trigger; prey (AnimalAttack) are caught by the collider tagged "Player"; props (Breakhouse,
//   ObjectBreak, ObjectBreak2) break on contact with "Animal"; walkers (WaypoinController) follow
//   trigger volumes tagged "NextPoint". Prey pass through each other (gameplay/layers.h).
// - Every cross-object reference is an engine::Ref: a behaviour of an earlier scene reads empty and
//   is skipped; a stored index outside its list is never used to read the list (state::StoredIndex).
// - The level reaches the ad and analytics service only through AdsManager::Instance.
// - Covers the player cannot play through (the ad countdown, the tutorial, a full-screen ad over
//   the application) hold the level's game time while they are up (CoverHold, BackgroundHold).
// - Values that cross scenes live in state::CrossScene (GameController::GameOver, PropsScore,
//   AnimalAttack::Currentscore); everything else lives as long as the scene.
#pragma once

#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/animal_controller.h"
#include "gameplay/auto_false.h"
#include "gameplay/breakhouse.h"
#include "gameplay/cover_hold.h"
#include "gameplay/game_controller.h"
#include "gameplay/layers.h"
#include "gameplay/level_targets.h"
#include "gameplay/object_break.h"
#include "gameplay/rotator.h"
#include "gameplay/texttyper.h"
#include "gameplay/waypoin_controller.h"
