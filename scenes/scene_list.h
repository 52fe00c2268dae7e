// scenes/scene_list: every scene of the game, registered in one place in build order.
//
// Build indices are the order of the table in scene_list.cpp: the splash at 0, then "MainMenu",
// "GamePlay", "GameOver", and last "sandbox" for trying things. Scenes reach each other only by
// these names (World::LoadScene) or by reloading the active one by its index.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "state/progress.h"

namespace scenes {

inline constexpr char kGamePlayScene[] = "GamePlay";

// What the scenes are built with, for the whole run.
struct SceneSettings {
  // Folder with the game's sound files; none: every scene is silent.
  std::optional<std::filesystem::path> soundFolder;
  // The player animal of the sandbox (the game's own scenes read the stored choices instead).
  state::AnimalKind sandboxKind = state::AnimalKind::Dino;
  int sandboxVariant = 0;
};

// Registers every scene of the table with `world`, in build order.
void RegisterScenes(engine::World& world, const SceneSettings& settings);

// The registered names in build order.
std::vector<std::string_view> SceneNames();

// The scene a run opens in when the command line names none.
std::string_view FirstScene();

}  // namespace scenes
