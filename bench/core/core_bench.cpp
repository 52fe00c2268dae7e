// Frame cost of many small behaviours, and the cost of building and waking a scene.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <ctime>
#include <glm/gtc/quaternion.hpp>
#include <vector>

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

// ---- The per-prey script, on the engine and as a plain loop over the same glm math

constexpr int kScriptPrey = 10000;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kArrival = 0.5f;
constexpr float kNearDistance = 20.0f;
const glm::vec3 kWorldUp{0, 1, 0};

constexpr int kPreyPerLoop = 10;  // as a level's herds share their lanes

// The prey stand on a grid 3 units apart; each run of 10 walks one square loop of four waypoints
// (30 units a side) over its stretch of the grid, each prey at its own pace.
glm::vec3 StartOf(int i) {
  return {static_cast<float>(i % 100) * 3.0f, 0, static_cast<float>(i / 100) * 3.0f};
}
int LoopOf(int i) { return i / kPreyPerLoop; }
glm::vec3 CornerOf(int loop, int corner) {
  static const glm::vec3 offsets[4] = {{30, 0, 0}, {30, 0, 30}, {0, 0, 30}, {0, 0, 0}};
  return StartOf(loop * kPreyPerLoop) + offsets[corner] + glm::vec3(0.25f, 0, 0.25f);
}
float PaceOf(int i) { return 1.0f + static_cast<float>(i % 7) * 0.25f; }

// Finds "Animal", measures the distance to it, faces the waypoint, steps forward and checks arrival.
struct PreyScript : engine::Behaviour {
  static inline engine::TagId animalTag = 0;
  std::vector<engine::Ref<engine::Object>> waypoints;
  int index = 0;
  float speed = 1;
  bool near = false;
  void Update() override {
    engine::Object& self = GetObject();
    if (const engine::Object* animal = GetWorld().FindWithTag(animalTag))
      near = glm::distance(animal->Position(), self.Position()) <= kNearDistance;
    const engine::Object* target = waypoints[static_cast<std::size_t>(index)].Get();
    if (!target) return;
    const glm::vec3 goal = target->Position();
    self.LookAt(goal, kWorldUp);
    self.Translate({0, 0, speed * GetWorld().GetTime().scaledDeltaTime});
    if (glm::distance(self.Position(), goal) < kArrival)
      index = (index + 1) % static_cast<int>(waypoints.size());
  }
};

// The same script over plain arrays: what the engine's per-object work is measured against.
struct PlainPrey {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  int index = 0;
  float speed = 1;
  bool near = false;
};
struct PlainHerd {
  std::vector<PlainPrey> prey;
  std::vector<std::array<glm::vec3, 4>> corners;
  glm::vec3 animal{0};
  float scaledDeltaTime = kStep;

  void Frame() {
    for (std::size_t i = 0; i < prey.size(); ++i) {
      PlainPrey& p = prey[i];
      p.near = glm::distance(animal, p.position) <= kNearDistance;
      const glm::vec3 goal = corners[i][static_cast<std::size_t>(p.index)];
      glm::vec3 direction = goal - p.position;
      if (glm::dot(direction, direction) >= 1e-12f) {
        direction = glm::normalize(direction);
        glm::vec3 up = glm::normalize(kWorldUp);
        if (std::abs(glm::dot(direction, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
        p.rotation = glm::normalize(glm::quatLookAtLH(direction, up));
      }
      p.position = p.position + p.rotation * glm::vec3(0, 0, p.speed * scaledDeltaTime);
      if (glm::distance(p.position, goal) < kArrival) p.index = (p.index + 1) % 4;
    }
  }
};

struct EngineHerd {
  engine::World world;
  std::vector<PreyScript*> scripts;
  EngineHerd() {
    PreyScript::animalTag = world.InternTag("Animal");
    world.CreateObject("animal").SetTag("Animal");
    engine::Object& routes = world.CreateObject("routes");
    std::vector<std::vector<engine::Ref<engine::Object>>> loops;
    for (int loop = 0; loop < kScriptPrey / kPreyPerLoop; ++loop) {
      engine::Object& route = world.CreateObject("route", &routes);
      loops.emplace_back();
      for (int corner = 0; corner < 4; ++corner) {
        engine::Object& point = world.CreateObject("point", &route);
        point.SetPosition(CornerOf(loop, corner));
        loops.back().emplace_back(point);
      }
    }
    for (int i = 0; i < kScriptPrey; ++i) {
      engine::Object& object = world.CreateObject("prey");
      object.SetPosition(StartOf(i));
      auto& script = object.AddComponent<PreyScript>();
      script.speed = PaceOf(i);
      script.waypoints = loops[static_cast<std::size_t>(LoopOf(i))];
      scripts.push_back(&script);
    }
    world.Frame(kStep);  // Start, and the first step
  }
};

PlainHerd MakePlainHerd() {
  PlainHerd herd;
  for (int i = 0; i < kScriptPrey; ++i) {
    herd.prey.push_back({StartOf(i), glm::quat(1, 0, 0, 0), 0, PaceOf(i), false});
    const int loop = LoopOf(i);
    herd.corners.push_back({CornerOf(loop, 0), CornerOf(loop, 1), CornerOf(loop, 2), CornerOf(loop, 3)});
  }
  herd.Frame();  // in step with the engine's first frame
  return herd;
}

// Prey whose position, rotation or waypoint differ between the two (bit for bit).
int Mismatches(const EngineHerd& engineHerd, const PlainHerd& plain) {
  int differing = 0;
  for (std::size_t i = 0; i < plain.prey.size(); ++i) {
    const PreyScript& script = *engineHerd.scripts[i];
    const engine::Object& object = script.GetObject();
    const PlainPrey& p = plain.prey[i];
    const bool same = object.Position() == p.position && object.Rotation() == p.rotation &&
                      script.index == p.index && script.near == p.near;
    differing += same ? 0 : 1;
  }
  return differing;
}

void ReportPerPrey(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kScriptPrey);
  state.counters["ns_per_prey"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kScriptPrey,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PreyScriptEngine(benchmark::State& state) {
  EngineHerd herd;
  for (auto _ : state) herd.world.Frame(kStep);
  ReportPerPrey(state);
}
BENCHMARK(BM_PreyScriptEngine);

void BM_PreyScriptPlainLoop(benchmark::State& state) {
  PlainHerd herd = MakePlainHerd();
  for (auto _ : state) {
    herd.Frame();
    benchmark::ClobberMemory();
  }
  ReportPerPrey(state);
}
BENCHMARK(BM_PreyScriptPlainLoop);

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Both, frame by frame in turns, so the ratio comes from one run on the same machine load; and a
// check that the engine's results are the plain loop's, bit for bit.
void BM_PreyScriptEngineOverPlain(benchmark::State& state) {
  EngineHerd engineHerd;
  PlainHerd plain = MakePlainHerd();
  double engineTime = 0, plainTime = 0;  // thread CPU time: a loaded machine does not skew it
  for (auto _ : state) {
    const double start = ThreadSeconds();
    engineHerd.world.Frame(kStep);
    const double middle = ThreadSeconds();
    plain.Frame();
    benchmark::ClobberMemory();
    plainTime += ThreadSeconds() - middle;
    engineTime += middle - start;
  }
  const double frames = static_cast<double>(state.iterations()) * kScriptPrey;
  const double engineNs = engineTime * 1e9 / frames;
  const double plainNs = plainTime * 1e9 / frames;
  state.counters["engine_ns_per_prey"] = engineNs;
  state.counters["plain_ns_per_prey"] = plainNs;
  state.counters["ratio"] = engineNs / plainNs;
  state.counters["mismatches"] = Mismatches(engineHerd, plain);
}
BENCHMARK(BM_PreyScriptEngineOverPlain)->Iterations(600);

// The floor of a per-object Update: 10,000 behaviours that do nothing.
struct Idle : engine::Behaviour {
  void Update() override {}
};

void BM_EmptyUpdate(benchmark::State& state) {
  engine::World world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) world.CreateObject("idle").AddComponent<Idle>();
  world.Frame(kStep);
  for (auto _ : state) world.Frame(kStep);
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyUpdate)->Arg(10000);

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
