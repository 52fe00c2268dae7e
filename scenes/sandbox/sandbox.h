// scenes/sandbox: a small playable City block for trying the player animals, the models and the
// gameplay behaviours together, headless or in a window.
//
// What the scene guarantees
// - One player animal of the chosen kind and variant, tagged "Animal" on its root, which carries
//   the movement behaviour (AnimalController: walk 6, back 3, run 14, turn 90 degrees per second),
//   its clip player and state machine, and a kinematic capsule collider; its child "Mouth" is a
//   trigger tagged "Player" in front of it that catches prey. It starts on the main road facing +Z.
// - Roads, 8 offices that shake and get knocked away (Breakhouse), houses and buses that count
//   down the level's building and bus targets (ObjectBreak 7 and 6), cars, lamp posts, trees and
//   fences that leave rubble (ObjectBreak2), prey of all four kinds walking waypoint loops
//   (WaypoinController and AnimalAttack; waypoints are triggers tagged "NextPoint"), and one ranger
//   (AnimalAttck_Main) patrolling beside a parked cage truck that holds a caught animal.
// - A level controller (GameController) with the heads-up display wired to it: energy bar, score,
//   the six target counters, the on-screen joystick feeding the axes, the attack control (Space
//   presses it too). It prepares no kind and writes no selection flag: the sandbox's own targets
//   (the prey and props it holds) replace the empty target table, so completing them ends the
//   "level" the usual way, by loading "GameOver".
// - A pause button (Escape presses it too) opens the pause panel with Resume, Restart and Home,
//   and shows an interstitial when one is ready.
// - The ad service (AdsManager, on the first root) with the advertising SDK's test units, and the
//   consent flow (ConsentManager) on the same object; it stays across scene changes, and a copy
//   built by a later entry removes itself. Without the SDKs in the world each says so once (an
//   info line) and does nothing.
// - A FollowCamera behind and above the animal, an Environment and ground that breaks the fall of
//   knocked-away buildings.
// - The camera never enters a building: it moves in over the ground (keeping its height) while
//   one stands behind the animal.
// - Warnings: none while it runs. Without a preference store in the world the level controller and
//   its heads-up display are left out (one warning "SANDBOX: ...") and the rest still plays.
//
// Side effect worth knowing: the level controller marks the tutorial as seen in the preference
// store ("tutorial" = 1) when it first wakes, as in the real level scene.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/world.h"
#include "state/progress.h"

namespace scenes {

inline constexpr char kSandboxScene[] = "sandbox";

struct SandboxOptions {
  state::AnimalKind kind = state::AnimalKind::Dino;
  int variant = 0;
  // Folder with the game's sound files (crunch.wav, smash.wav); none: the scene is silent.
  std::optional<std::filesystem::path> soundFolder;
};

// Builds the sandbox into `world` now (what the registered scene "sandbox" does; the game's scene
// list registers it, scenes/scene_list.h). Its Home button and its end load "MainMenu" and
// "GameOver", which are the game's, not the sandbox's.
void BuildSandbox(engine::World& world, const SandboxOptions& options);

// "dino", "bear", "gorilla", "tiger" (any case) to a kind; nullopt for anything else.
std::optional<state::AnimalKind> ParseKind(std::string_view name);

}  // namespace scenes
