// Frame cost of many small behaviours, and the cost of building and waking a scene.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

// The shape of the prey's per-frame work: find the player animal, measure, write two fields.
struct Chaser : engine::Behaviour {
  static inline engine::TagId animalTag = 0;
  float distance = 0;
  bool near = false;
  void Update() override {
    const engine::Object* animal = GetWorld().FindWithTag(animalTag);
    if (!animal) return;
    distance = glm::distance(animal->Position(), GetObject().Position());
    near = distance <= 20.0f;
  }
};

void BM_BehaviourFrame(benchmark::State& state) {
  engine::World world;
  Chaser::animalTag = world.InternTag("Animal");
  world.CreateObject("animal").SetTag("Animal");
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::Object& object = world.CreateObject("prey");
    object.SetPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
    object.AddComponent<Chaser>();
  }
  world.Frame(1.0f / 60.0f);  // starts everything
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.SetComplexityN(count);
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourFrame)->RangeMultiplier(4)->Range(625, 40000)->Complexity(benchmark::oN);

void BM_BuildAndWakeScene(benchmark::State& state) {
  for (auto _ : state) {
    engine::World world;
    world.RegisterScene("Big", [](engine::World& w) {
      for (int group = 0; group < 50; ++group) {
        engine::Object& parent = w.CreateObject("group");
        for (int i = 0; i < 99; ++i) {
          engine::Object& object = w.CreateObject("item", &parent);
          object.SetTag(i % 3 == 0 ? "NextPoint" : "Prop");
          object.SetLocalPosition({static_cast<float>(i), 0, static_cast<float>(group)});
          if (i % 2 == 0) object.AddComponent<Chaser>();
        }
      }
    });
    world.LoadSceneNow("Big");
    world.Frame(1.0f / 60.0f);  // Start of every behaviour
    benchmark::DoNotOptimize(world.ObjectCount());
  }
  state.counters["objects"] = 5000;
}
BENCHMARK(BM_BuildAndWakeScene)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  engine::log::SetMinimumLevel(engine::log::Level::Warning);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
