#include "app/game.h"

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"

namespace app {

int RunGame(const Options& options, const std::filesystem::path& dataFolder,
            engine::prefs::PreferenceStore& prefs) {
  engine::Runtime runtime(options.headless ? nullptr : engine::OpenDefaultOutput());
  engine::World& world = runtime.GetWorld();
  world.Provide<engine::prefs::PreferenceStore>(&prefs);

  world.RegisterScene("Empty", [](engine::World&) {});
  world.LoadSceneNow(options.scene.empty() ? "Empty" : options.scene);

  if (!options.headless) engine::log::Warning("APP", "no window in this build; running headless");
  engine::HeadlessOptions loop;
  loop.frames = options.frames;
  const auto frames = engine::RunHeadless(world, runtime.GetApplication(), loop);
  engine::log::Info("APP", "ran ", frames, " frames; data folder ", dataFolder.string());
  return 0;
}

}  // namespace app
