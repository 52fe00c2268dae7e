// One physics step of a busy level: 2,000 capsules that the game moves by setting their position
// (walkers, prey), 500 static boxes (buildings), with the contacts and events that follow.
// Each capsule carries a behaviour that counts its contact events, as game objects do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kField = 200;  // metres across

struct Counter : engine::Behaviour {
  long* events;
  explicit Counter(long* e) : events(e) {}
  void OnTriggerEnter(engine::Collider&) override { ++*events; }
  void OnCollisionEnter(const engine::Collision&) override { ++*events; }
  void OnCollisionExit(const engine::Collision&) override { ++*events; }
};

// Walks a circle around its own centre; the circles cross boxes and each other.
struct Walker {
  engine::Object* object;
  glm::vec3 centre;
  float radius, speed, angle;
};

class Level {
 public:
  Level(int capsules, int boxes) {
    world.AddSystem(std::make_unique<engine::PhysicsWorld>());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-kField / 2, kField / 2);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < boxes; ++i) {
      engine::Object& box = world.CreateObject("Box");
      box.SetPosition({across(random), 2, across(random)});
      box.AddComponent<engine::BoxCollider>(glm::vec3(3 + 3 * unit(random), 4, 3 + 3 * unit(random)));
    }
    for (int i = 0; i < capsules; ++i) {
      engine::Object& capsule = world.CreateObject("Capsule");
      capsule.AddComponent<engine::CapsuleCollider>(0.4f, 1.8f);
      capsule.AddComponent<Counter>(&events);
      walkers.push_back({&capsule,
                         {across(random), 0.9f, across(random)},
                         2 + 8 * unit(random),
                         1 + 2 * unit(random),
                         6.2832f * unit(random)});
    }
    Move(0);
  }
  // Moves every walker on (dt = 0: to its start).
  void Move(float dt) {
    for (Walker& walker : walkers) {
      walker.angle += walker.speed / walker.radius * dt;
      const glm::vec3 offset(std::cos(walker.angle) * walker.radius, 0,
                             std::sin(walker.angle) * walker.radius);
      walker.object->SetPosition(walker.centre + offset);
    }
  }

  engine::World world;
  std::vector<Walker> walkers;
  long events = 0;
};

void Report(benchmark::State& state, Level& level, long eventsBefore) {
  const auto stats = level.world.GetServices().physics->GetStats();
  state.counters["touching"] = static_cast<double>(stats.touchingPairs);
  state.counters["events/step"] = benchmark::Counter(static_cast<double>(level.events - eventsBefore),
                                                     benchmark::Counter::kAvgIterations);
}

// Capsules moved every frame: the case to keep under 2 ms.
void BM_StepMovingCapsules(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 120; ++i) {  // past the first contacts
    level.Move(kStep);
    level.world.Frame(kStep);
  }
  const long before = level.events;
  for (auto _ : state) {
    level.Move(kStep);
    level.world.Frame(kStep);
  }
  Report(state, level, before);
}
BENCHMARK(BM_StepMovingCapsules)->Args({2000, 500})->Unit(benchmark::kMillisecond);

// Nothing moves: the cost of a level at rest.
void BM_StepResting(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (int i = 0; i < 10; ++i) level.world.Frame(kStep);
  const long before = level.events;
  for (auto _ : state) level.world.Frame(kStep);
  Report(state, level, before);
}
BENCHMARK(BM_StepResting)->Args({2000, 500})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
