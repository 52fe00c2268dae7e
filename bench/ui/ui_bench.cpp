// The UI's per-frame cost: a menu-sized canvas laid out into a draw list, and a tap dispatched
// (each pointer event lays the tree out again, so this is the price of one event).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace {

// `panels` panels of 10 buttons, each with a label, like the level selection screens.
struct Screen {
  engine::World world;
  engine::UiSystem& ui = world.AddSystem(std::make_unique<engine::UiSystem>());

  explicit Screen(int panels) {
    world.AddSystem(std::make_unique<engine::Input>());
    engine::Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int p = 0; p < panels; ++p) {
      engine::Object& panel = world.CreateObject("Panel" + std::to_string(p), &canvas);
      panel.AddComponent<engine::UiRect>(engine::UiRect::Stretch({0, 0}, {1, 1}, 40));
      panel.AddComponent<engine::Panel>().blocksPointer = false;
      for (int b = 0; b < 10; ++b) {
        engine::Object& button = world.CreateObject("Level" + std::to_string(b), &panel);
        button.AddComponent<engine::UiRect>(
            engine::UiRect::Fixed({0.1f * static_cast<float>(b), 0.5f}, {0, 0}, {120, 120}));
        button.AddComponent<engine::Button>().AddListener([] {});
        button.AddComponent<engine::TextLabel>().text = std::to_string(b + 1);
      }
    }
  }
};

void BuildDrawList(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(screen.ui.BuildDrawList(screen.world).size());
  state.SetItemsProcessed(state.iterations() * state.range(0) * 11);
}
BENCHMARK(BuildDrawList)->Arg(1)->Arg(8)->Arg(32);

void TapDispatch(benchmark::State& state) {
  Screen screen(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(screen.ui.ClickAt(screen.world, {300, 540}));
}
BENCHMARK(TapDispatch)->Arg(1)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
