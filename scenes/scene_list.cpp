#include "scenes/scene_list.h"

#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/sandbox/sandbox.h"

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

void BuildSandboxScene(engine::World& world, const SceneSettings& settings) {
  BuildSandbox(world, {settings.sandboxKind, settings.sandboxVariant, settings.soundFolder});
}

// Build order. To come: the splash (index 0) and "MainMenu" ahead of "GamePlay", "GameOver" after it.
constexpr SceneEntry kScenes[] = {
    {kGamePlayScene, &BuildGamePlayScene},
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

// The sandbox until the splash scene exists.
std::string_view FirstScene() { return kSandboxScene; }

}  // namespace scenes
