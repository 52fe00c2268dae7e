/*
 * Registers the game's scenes from one constant table that pairs a name with a builder function.
 * Small adapters give the builders a common signature and pass on just the settings their scene
 * takes. RegisterScenes walks the table from the top, so moving a row changes its scene's build
 * index, and SceneNames reports the same order. FirstScene names the splash directly, whatever the
 * table's order.
 */
#include "scenes/scene_list.h"

#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/screens/screens.h"

namespace scenes {
namespace {

using Builder = void (*)(engine::World&, const SceneSettings&);

struct SceneEntry {
  std::string_view name;
  Builder build;
};

void BuildGamePlayScene(engine::World& world, const SceneSettings& settings) {
  BuildGamePlay(world, {settings.soundFolder});
}

void BuildSplashScene(engine::World& world, const SceneSettings&) { BuildSplash(world); }

void BuildMainMenuScene(engine::World& world, const SceneSettings& settings) {
  BuildMainMenu(world, {settings.soundFolder});
}

void BuildGameOverScene(engine::World& world, const SceneSettings& settings) {
  BuildGameOver(world, {settings.soundFolder});
}

void BuildSandboxScene(engine::World& world, const SceneSettings& settings) {
  // These values fill SandboxOptions by position, so their order must follow that struct's fields.
  BuildSandbox(world, {settings.sandboxKind, settings.sandboxVariant, settings.soundFolder});
}

// Build order.
constexpr SceneEntry kScenes[] = {
    {kSplashScene, &BuildSplashScene},     {kMainMenuScene, &BuildMainMenuScene},
    {kGamePlayScene, &BuildGamePlayScene}, {kGameOverScene, &BuildGameOverScene},
    {kSandboxScene, &BuildSandboxScene},
};

}  // namespace

void RegisterScenes(engine::World& world, const SceneSettings& settings) {
  for (const SceneEntry& scene : kScenes) {
    world.RegisterScene(std::string(scene.name),
                        [build = scene.build, settings](engine::World& w) { build(w, settings); });
  }
}

std::vector<std::string_view> SceneNames() {
  std::vector<std::string_view> names;
  for (const SceneEntry& scene : kScenes) names.push_back(scene.name);
  return names;
}

std::string_view FirstScene() { return kSplashScene; }

}  // namespace scenes
