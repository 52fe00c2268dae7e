// bench/support/frozen_sandbox: a scene (the sandbox unless told otherwise) built, stepped and
// frozen, then drawn again and again through the game's own render stage, in one hidden 1280x720
// window per program; and the --shots=FOLDER option the drawing benchmarks share.
//
// `prepare` runs on the runtime before the scene loads (quality, SDKs, the stored choices a scene
// reads); `settle` steps the loaded world without drawing, so the frame measured is the same
// whatever the renderer costs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/render/render_system.h"
#include "engine/render/widget_layer.h"
#include "engine/runtime/runtime.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/scene_list.h"
#include "state/services.h"

namespace bench {

inline constexpr int kFrameWidth = 1280;
inline constexpr int kFrameHeight = 720;
inline constexpr float kStep = 1.0f / 60.0f;

// One hidden window for the whole program; nullptr without an OpenGL 3.3 context.
inline engine::platform::Window* HiddenWindow() {
  static std::unique_ptr<engine::platform::Window> window = [] {
    engine::platform::WindowOptions options;
    options.width = kFrameWidth;
    options.height = kFrameHeight;
    options.resizable = false;
    options.hidden = true;
    options.vsync = false;
    return engine::platform::Window::Open(options);
  }();
  return window.get();
}

// --shots=FOLDER: where the benchmarks write the frames they drew; empty: nowhere.
inline std::filesystem::path& ShotsFolder() {
  static std::filesystem::path folder;
  return folder;
}

// Takes --shots=FOLDER out of the arguments and makes the folder.
inline void TakeShotsOption(int& argc, char** argv) {
  constexpr std::string_view kOption = "--shots=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kOption)) {
      ShotsFolder() = std::filesystem::path(arg.substr(kOption.size()));
      std::error_code error;
      std::filesystem::create_directories(ShotsFolder(), error);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
}

class FrozenSandbox {
 public:
  FrozenSandbox(engine::platform::Window& window, engine::render::Quality quality,
                const std::function<void(engine::Runtime&)>& prepare,
                const std::function<void(engine::World&)>& settle, const char* scene = scenes::kSandboxScene)
      : renderer(engine::render::Renderer::Create(quality)),
        layer(engine::render::OpenWidgetLayer(window)),
        prefs(engine::prefs::MakeMemoryStore()) {
    engine::World& world = runtime.GetWorld();
    world.GetServices().game = &game;
    if (prepare) prepare(runtime);
    scenes::RegisterScenes(world, {});
    runtime.Ui().SetWindowSize(window.Width(), window.Height());
    world.LoadSceneNow(scene);
    if (settle) settle(world);
    renderSystem = &world.AddSystem(std::make_unique<engine::RenderSystem>(
        world, engine::RenderOutput{renderer.get(), layer.get(), &window}));
  }

  bool Ready() const { return renderer && layer; }
  engine::Runtime& Runtime() { return runtime; }

  // The render stage of one frame, as the game runs it: the widgets' draw list, then the scene
  // walk, the 3D frame, the widgets over it and the present.
  void Draw(std::optional<std::filesystem::path> screenshot = std::nullopt) {
    if (screenshot) renderSystem->RequestScreenshot(*screenshot);
    engine::World& world = runtime.GetWorld();
    runtime.Ui().RunStage(engine::System::Stage::Render, world);
    renderSystem->RunStage(engine::System::Stage::Render, world);
  }

  const engine::RenderStats& Stats() const { return renderSystem->LastStats(); }

 private:
  std::unique_ptr<engine::render::Renderer> renderer;
  engine::render::WidgetLayer layer;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs;
  engine::GameServices game{*prefs};
  engine::Runtime runtime;  // after the video objects it draws with: it goes first
  engine::RenderSystem* renderSystem = nullptr;
};

}  // namespace bench
