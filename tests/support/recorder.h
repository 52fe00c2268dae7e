// A behaviour that writes every hook it receives into a shared journal, for order tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public engine::Behaviour {
 public:
  Recorder(Journal* j, std::string n) : journal(j), label(std::move(n)) {}
  // Runs inside the named hook, after it is recorded.
  std::function<void()> onAwake, onStart, onUpdate, onEnable;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void OnDisable() override { Note("OnDisable", {}); }
  void OnDestroy() override { Note("OnDestroy", {}); }

 protected:
  void Note(const char* hook, const std::function<void()>& then) {
    journal->push_back(label + "." + hook);
    if (then) then();
  }
  Journal* journal;
  std::string label;
};

inline constexpr float kStep = 1.0f / 60.0f;

inline void RunFrames(engine::World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Frame(kStep);
}

inline void RunSeconds(engine::World& world, double seconds) {
  RunFrames(world, static_cast<int>(seconds * 60.0 + 0.5));
}

}  // namespace test
