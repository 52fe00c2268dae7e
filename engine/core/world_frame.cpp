// The frame loop, timed routines, delayed calls, due destruction and scene changes.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/detail/world_access.h"
#include "engine/core/detail/world_detail.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Game time is a sum of float steps; a wait of 3 s at 1/60 s must not miss its frame by rounding.
constexpr double kTimeTolerance = 1e-6;
// A stall (debugger, window drag) must not turn into one huge physics step.
constexpr float kMaxDeltaTime = 0.25f;

}  // namespace

void World::Frame(float deltaTime) {
  const ActionScope action(*this);
  struct FrameDepth {
    int& depth;
    explicit FrameDepth(int& d) : depth(d) { ++depth; }
    ~FrameDepth() { --depth; }
  } inFrame(frameDepth);
  if (!std::isfinite(deltaTime) || deltaTime < 0) deltaTime = 0;
  deltaTime = std::min(deltaTime, kMaxDeltaTime);
  time.deltaTime = deltaTime;
  time.held = TimeHeld();
  time.unheldDeltaTime = deltaTime * time.timeScale;
  time.scaledDeltaTime = time.held ? 0.0f : time.unheldDeltaTime;
  time.gameTime += time.scaledDeltaTime;
  time.realTime += deltaTime;
  ++time.frameCount;

  RunSystems(System::Stage::Events);     // 1. input and pause/resume before anyone reads them
  StartPending();                        // 2. no contact before Start
  RunSystems(System::Stage::Physics);    // 3. step on scaled time, then contact events
  StartPending();                        // 4. what the step woke, before the first Update
  UpdateBehaviours();                    // 5. per-frame work, hierarchy order
  RunSystems(System::Stage::Animation);  // 6. poses follow what Update asked for
  RunDueRoutines();                      // 7. waits that have passed, then delayed calls
  RunDueCalls();
  DestroyDue();                       // 8. after all of this frame's code ran against the objects
  ChangeSceneIfRequested();           // 9. nothing of the old scene runs against the new one
  RunSystems(System::Stage::Render);  // 10. draw the settled frame
}

void World::ResumeClock(const engine::Time& at) {
  assert(time.frameCount == 0 && "ResumeClock after the first frame");
  time = at;
}

void World::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0) {
    log::Warning("CORE", "SetTimeScale: ", scale, " is not a time scale; kept ", time.timeScale);
    return;
  }
  time.timeScale = scale;
}

void World::BeginTimeHold() { ++timeHolds; }

void World::EndTimeHold() {
  assert(timeHolds > 0 && "EndTimeHold without a BeginTimeHold");
  if (timeHolds > 0) --timeHolds;
}

void World::SendApplicationPause(bool paused) {
  const ActionScope action(*this);
  const std::vector<Behaviour*> snapshot = ActiveBehaviours();
  for (Behaviour* behaviour : snapshot) {
    if (behaviour->IsActiveAndEnabled()) behaviour->OnApplicationPause(paused);
  }
}

void World::RunSystems(System::Stage stage) {
  for (auto& system : systems) system->RunStage(stage, *this);
}

// ---- Actions

void World::SetActionListener(std::unique_ptr<ActionListener> listener) {
  assert(actionDepth == 0 && "SetActionListener inside an action");
  actionListener = std::move(listener);
}

World::ActionScope::ActionScope(World& w) : world(w) {
  if (world.actionDepth++ == 0 && world.actionListener) world.actionListener->ActionBegins();
}

World::ActionScope::~ActionScope() {
  if (--world.actionDepth == 0 && world.actionListener) world.actionListener->ActionEnds();
}

// ---- Behaviours

const std::vector<Behaviour*>& World::ActiveBehaviours() {
  if (orderDirty && !iteratingOrder) RebuildOrder();
  return order;
}

void World::RebuildOrder() {
  order.clear();
  runs.clear();
  std::vector<Object*> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    Object* at = stack.back();
    stack.pop_back();
    if (!at->activeInHierarchy) continue;
    for (auto& component : at->components) {
      if (!component->enableNotified) continue;
      if (auto* behaviour = ComponentAs<Behaviour>(component.get())) AppendToOrder(*behaviour);
    }
    for (auto child = at->children.rbegin(); child != at->children.rend(); ++child)
      stack.push_back(child->get());
  }
  orderDirty = false;
}

void World::AppendToOrder(Behaviour& behaviour) {
  detail::UpdateRun update = detail::KindOf(behaviour.componentKind).update;
  if (!update) update = &detail::UpdateWalk::Run<Behaviour>;
  order.push_back(&behaviour);
  if (!runs.empty() && runs.back().update == update) {
    runs.back().to = order.size();
  } else {
    runs.push_back({update, order.size() - 1, order.size()});
  }
}

void World::StartPending() {
  // A Start may activate more behaviours; they start in this same step. Enabling a component that
  // has not started sets the flag again, so each pass is over what the one before woke.
  for (int pass = 0; pass < 64; ++pass) {
    if (!startsPending) return;
    startsPending = false;
    const std::vector<Behaviour*> snapshot = ActiveBehaviours();
    for (Behaviour* behaviour : snapshot) {
      if (behaviour->started || !behaviour->IsActiveAndEnabled()) continue;
      behaviour->started = true;
      behaviour->Start();
    }
  }
  if (startsPending)
    log::Warning("CORE", "Start: behaviours kept activating others; the rest start next frame");
}

void World::UpdateBehaviours() {
  // Objects are never freed during this step and the order is not rebuilt while it is walked, so
  // its pointers stay valid; each run's walk skips what was deactivated, disabled or is not started.
  ActiveBehaviours();
  iteratingOrder = true;
  for (const UpdateSpan& run : runs) run.update(order.data(), run.from, run.to, order.size());
  iteratingOrder = false;
}

// ---- Routines

void World::StartRoutine(Component& owner, Routine routine) {
  if (!owner.owner->activeInHierarchy || owner.destroyed) {
    log::Warning("CORE", "StartRoutine: '", owner.owner->Path(), "' is inactive; the routine does not run");
    return;
  }
  Routine::Handle handle = routine.Release();
  if (!handle) return;
  handle.promise().world = this;
  handle.promise().wakeTime = time.gameTime;
  routines.push_back({handle, Ref<Object>(owner.owner)});
  ResumeRoutine(routines.size() - 1);
}

std::size_t World::RoutineCount() const { return routines.size(); }

void World::ScheduleWake(Routine::Handle handle, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  handle.promise().wakeTime = time.gameTime + seconds;
}

void World::ResumeRoutine(std::size_t index) {
  Routine::Handle handle = routines[index].handle;
  routines[index].running = true;
  handle.resume();
  // The record may have moved while the routine ran (it can start routines itself).
  RoutineRecord& record = routines[index];
  record.running = false;
  if (record.cancelled || handle.done()) {
    handle.destroy();
    record.handle = {};
  }
}

void World::CancelRoutinesOf(const Object& object, bool onlyInactive) {
  for (auto& record : routines) {
    if (!record.handle || record.cancelled) continue;
    Object* owner = record.owner.Get();
    const bool belongs = !owner || owner == &object || owner->IsDescendantOf(object);
    if (!belongs || (onlyInactive && owner && owner->activeInHierarchy)) continue;
    if (record.running) {
      record.cancelled = true;
    } else {
      record.handle.destroy();
      record.handle = {};
    }
  }
}

void World::RunDueRoutines() {
  const std::size_t count = routines.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineRecord& record = routines[i];
    if (!record.handle || record.running || record.cancelled) continue;
    if (record.handle.promise().wakeTime > time.gameTime + kTimeTolerance) continue;
    ResumeRoutine(i);
  }
  std::erase_if(routines, [](const RoutineRecord& record) { return !record.handle; });
}

// ---- Delayed calls

void World::Invoke(Component& owner, std::function<void()> call, double seconds, std::string_view name) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  calls.push_back({Ref<Component>(owner), std::move(call), time.gameTime + seconds, std::string(name)});
}

void World::RunDueCalls() {
  const std::size_t count = calls.size();
  std::vector<DelayedCall> due;
  std::vector<DelayedCall> later;
  for (std::size_t i = 0; i < count; ++i) {
    DelayedCall& call = calls[i];
    if (!call.owner || call.owner->destroyed) continue;  // ended with its component
    (call.due <= time.gameTime + kTimeTolerance ? due : later).push_back(std::move(call));
  }
  // Calls scheduled while these run land after `count` and wait for their own time.
  for (std::size_t i = count; i < calls.size(); ++i) later.push_back(std::move(calls[i]));
  calls = std::move(later);
  for (auto& call : due) {
    if (call.owner && !call.owner->destroyed) call.call();
  }
}

// ---- Destruction

void World::DestroyDue() {
  // OnDestroy may request more destruction; due requests made meanwhile are honoured here too.
  for (int pass = 0; pass < 16 && !pendingDestroys.empty(); ++pass) {
    std::vector<Ref<Object>> due;
    std::erase_if(pendingDestroys, [&](const PendingDestroy& pending) {
      if (!pending.object) return true;
      if (pending.due > time.gameTime + kTimeTolerance) return false;
      due.push_back(pending.object);
      return true;
    });
    if (due.empty()) return;
    for (auto& object : due) {
      if (object) DestroyNow(*object);
    }
  }
}

// ---- Scenes

bool World::RegisterScene(std::string name, SceneBuilder builder) {
  for (const SceneEntry& scene : scenes) {
    if (scene.name != name) continue;
    log::Error("CORE", "RegisterScene: a scene named '", name, "' is already registered; refused");
    return false;
  }
  scenes.push_back({std::move(name), std::move(builder)});
  return true;
}

void World::LoadScene(std::string_view name) {
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].name == name) {
      requestedScene = static_cast<int>(i);
      return;
    }
  }
  log::Error("CORE", "LoadScene: no scene named '", name, "'");
}

void World::ReloadActiveScene() {
  if (activeSceneIndex < 0) {
    log::Error("CORE", "ReloadActiveScene: no scene is active");
    return;
  }
  requestedScene = activeSceneIndex;
}

void World::LoadSceneNow(std::string_view name) {
  const ActionScope action(*this);
  LoadScene(name);
  ChangeSceneIfRequested();
}

void World::ChangeSceneIfRequested() {
  if (requestedScene < 0) return;
  const int index = std::exchange(requestedScene, -1);
  BuildScene(index);
}

void World::SetSceneBuildListener(std::function<void(const std::string& name)> listener) {
  sceneBuildListener = std::move(listener);
}

void World::BuildScene(int index) {
  std::vector<Object*> doomed;
  for (auto& root : roots) {
    if (!root->keptAcrossScenes) doomed.push_back(root.get());
  }
  for (Object* root : doomed) DestroyNow(*root);
  if (sceneBuildListener) sceneBuildListener(scenes[static_cast<std::size_t>(index)].name);
  activeSceneIndex = index;
  activeSceneName = scenes[static_cast<std::size_t>(index)].name;
  log::Info("CORE", "scene '", activeSceneName, "' loaded");
  BuildScope scope(*this);
  scenes[static_cast<std::size_t>(index)].builder(*this);
}

// ---- Routine awaiters

void Wait::await_suspend(Routine::Handle handle) const noexcept {
  WorldAccess::ScheduleWake(*handle.promise().world, handle, seconds);
}

void Routine::promise_type::unhandled_exception() {
  log::Error("CORE", "a timed routine threw; it ends here");
}

}  // namespace engine
