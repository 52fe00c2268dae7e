// engine/core/world: the running game: its objects, time, frame loop and scenes.
//
// Frame order (World::Frame), each step for a reason:
// 1. Events systems: input and application pause/resume arrive before anything reads them.
// 2. Start of behaviours not started yet, so no contact reaches a behaviour before its Start (an
//    object woken inside a trigger during the last frame or the scene load starts first, then
//    gets the contact).
// 3. Physics systems step on scaled time, then deliver contact events, so Update sees this
//    frame's contacts and positions. A behaviour woken by a contact handler starts before its
//    first contact (the physics system calls StartPending before each call).
// 4. Start again, of behaviours the step woke: every Start runs before the first Update.
// 5. Update of every active behaviour, in hierarchy order.
// 6. Animation systems advance poses from what Update asked for.
// 7. Timed routines and delayed calls whose wait has passed.
// 8. Destruction requests that are due; handles to them read empty afterwards.
// 9. A requested scene change, so nothing of the old scene runs against the new one.
// 10. Render systems (windowed only) draw the settled frame.
//
// Time: the scaled frame time is the frame time times the time scale (1 normal, 0 frozen).
// Game time is the sum of scaled frame times since the world was made; routines wait on it.
// A time hold (BeginTimeHold) stands game time still as time scale 0 does, but leaves the scale
// alone, so whoever set the scale (a pause and its resume) and whoever holds do not undo each other.
//
// Actions: each time the engine runs game code -- a frame, a button's click handlers, a scene
// loaded at once, a pause notice -- is one action (an ActionScope). An action listener hears where
// the outermost one begins and ends; one inside another is part of it. A store of saved values can
// listen, to commit what each action writes together.
//
// Lifetimes: objects live until destroyed or until a scene change destroys every object not kept
// across scenes (KeepAcrossScenes, roots only). Systems live as long as the world; the other
// services it names outlive it (engine/core/services.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"

namespace engine {

struct Time {
  float deltaTime = 0;        // seconds since the previous frame, unscaled
  float scaledDeltaTime = 0;  // deltaTime * timeScale; 0 while game time is held
  float unheldDeltaTime = 0;  // deltaTime * timeScale, held or not: the clock of what holds it
  float timeScale = 1;
  bool held = false;    // game time stands still this frame: a hold was on when it began
  double gameTime = 0;  // sum of scaled frame times
  double realTime = 0;  // sum of frame times
  std::uint64_t frameCount = 0;
};

// A piece of the engine that runs at fixed places in the frame (physics, animation, render).
class System {
 public:
  enum class Stage { Events, Physics, Animation, Render };
  virtual ~System() = default;
  virtual void RunStage(Stage stage, World& world) = 0;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- Objects
  // A new active root object (or child of `parent`). Outside a build scope its hooks run at once.
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Copies `original` with its descendants and copyable components (handles inside the copied
  // tree are remapped to the copies). The copy keeps the original's world place, is placed under
  // `parent` (or at the root) and wakes like a new object.
  Object& Instantiate(const Object& original, Object* parent = nullptr);
  // Destroys the object and its descendants at the end of this frame, or after `delaySeconds`
  // of game time. Repeated requests keep the earliest.
  void Destroy(Object& object, double delaySeconds = 0);
  // Roots only: the object survives scene changes.
  void KeepAcrossScenes(Object& object);
  const std::vector<std::unique_ptr<Object>>& Roots() const { return roots; }
  // "a/b/c" from the roots; nullptr when absent.
  Object* Find(std::string_view path) const;
  // A path as Object::IndexedPath writes it ("a/b#2/c": the third "b" under "a"); nullptr when absent.
  Object* FindIndexed(std::string_view path) const;

  // ---- Tags: interned, found through an index of active objects.
  TagId InternTag(std::string_view tag);
  const std::string& TagName(TagId tag) const;
  // An active object with this tag, or nullptr.
  Object* FindWithTag(TagId tag) const {
    if (tag <= 0 || static_cast<std::size_t>(tag) >= firstActiveByTag.size()) return nullptr;
    return firstActiveByTag[static_cast<std::size_t>(tag)];
  }
  Object* FindWithTag(std::string_view tag) const;

  // ---- Time and the frame loop
  const engine::Time& GetTime() const { return time; }
  void SetTimeScale(float scale);
  // Game time stands still from the next frame on while at least one hold is on: scaled frame
  // time 0, so physics, animation, waits and delayed calls stand still; the time scale keeps its
  // value. Each Begin needs one End (an End without a Begin is a programmer error: asserted, and
  // ignored).
  void BeginTimeHold();
  void EndTimeHold();
  bool TimeHeld() const { return timeHolds > 0; }
  // One frame of the frame order above, `deltaTime` seconds after the previous one.
  void Frame(float deltaTime);
  // True while Frame runs: an observer tells the frame's own work from what comes between frames.
  bool InFrame() const { return frameDepth > 0; }
  // A world that continues another run's clock (a replay of a level that began mid-run): game
  // time, real time, frame count and time scale are taken from `at`, the last frame's times too.
  // Before the first frame only (asserted).
  void ResumeClock(const engine::Time& at);
  // The application goes to the background (true) or comes back (false).
  void SendApplicationPause(bool paused);

  // ---- Scenes
  using SceneBuilder = std::function<void(World&)>;
  // Build indices follow registration order, from 0. A name that is already registered is refused
  // (an error in the log, false, the first registration stays): two scenes of one name would leave
  // LoadScene to pick one silently.
  bool RegisterScene(std::string name, SceneBuilder builder);
  // Both take effect at the end of the frame; the last request of a frame wins.
  void LoadScene(std::string_view name);
  void ReloadActiveScene();
  // Loads at once (app start, tests); not from inside a frame.
  void LoadSceneNow(std::string_view name);
  const std::string& ActiveSceneName() const { return activeSceneName; }
  int ActiveSceneIndex() const { return activeSceneIndex; }
  // Told the name of each scene about to be built, when the old scene's objects are gone and the
  // new one has no object yet: where a recorder takes the state a scene starts from. One
  // listener; an empty function removes it.
  void SetSceneBuildListener(std::function<void(const std::string& name)> listener);

  // While a BuildScope lives, new objects wait to wake; at its end every active object wakes in
  // hierarchy order. Scene loads build inside one.
  class BuildScope {
   public:
    explicit BuildScope(World& w) : world(w) { ++world.buildDepth; }
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world;
  };

  // ---- Actions (see the top of this file)
  class ActionListener {
   public:
    virtual ~ActionListener() = default;
    virtual void ActionBegins() = 0;
    virtual void ActionEnds() = 0;
  };
  // Owned by the world from here on, replacing any earlier one; not while an action is open.
  void SetActionListener(std::unique_ptr<ActionListener> listener);
  class ActionScope {
   public:
    explicit ActionScope(World& w);
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

   private:
    World& world;
  };

  // ---- Services (engine/core/services.h) and systems (owned, run in the frame stages)
  Services& GetServices() { return services; }
  const Services& GetServices() const { return services; }
  // Owned by the world from here on and run in its stages, in the order added. A system whose
  // class names a slot (`static constexpr T* Services::*kServiceSlot`) fills that slot.
  template <class T>
  T& AddSystem(std::unique_ptr<T> system) {
    T& added = *system;
    systems.push_back(std::move(system));
    if constexpr (requires { T::kServiceSlot; }) services.*T::kServiceSlot = &added;
    return added;
  }

  // ---- Queries
  // Every behaviour that is active and enabled, in hierarchy order (rebuilt when stale). The list
  // is the world's and changes as behaviours are enabled, disabled or destroyed: a caller that
  // calls into behaviours while walking it walks a copy.
  const std::vector<Behaviour*>& ActiveBehaviours();
  std::size_t ObjectCount() const { return objectCount; }
  // Timed routines that have not ended (for tests and benchmarks).
  std::size_t RoutineCount() const;

 private:
  // Objects, components, routines and the physics' contact delivery reach the internals below
  // through WorldAccess (engine/core/detail/world_access.h), which only engine/core and
  // engine/physics see.
  friend struct WorldAccess;
  struct RoutineRecord;
  struct DelayedCall;
  struct PendingDestroy;

  void StartRoutine(Component& owner, Routine routine);
  void Invoke(Component& owner, std::function<void()> call, double seconds, std::string_view name);
  void ScheduleWake(Routine::Handle handle, double seconds);
  // Brings every component of the object and its descendants in line with their active state.
  void SyncHierarchy(Object& object);
  void SyncComponent(Component& component);
  void OnActiveChanged(Object& object);
  void MarkOrderDirty() { orderDirty = true; }
  // The start step: Start of every active and enabled behaviour not started yet, in hierarchy
  // order. Systems that hand behaviours anything (contacts) call it first; it costs nothing when
  // no behaviour became active since the last call.
  void StartPending();

  void RunSystems(System::Stage stage);
  void UpdateBehaviours();
  void RunDueRoutines();
  void RunDueCalls();
  void DestroyDue();
  void ChangeSceneIfRequested();
  void DestroyNow(Object& object);
  void NotifyDestroy(Object& object);
  void CancelRoutinesOf(const Object& object, bool onlyInactive);
  void ResumeRoutine(std::size_t index);
  void RefreshActive(Object& object, bool parentActive);
  void ListTag(Object& object, bool listed);
  void RebuildOrder();
  void AppendToOrder(Behaviour& behaviour);
  void BuildScene(int index);

  std::vector<std::unique_ptr<Object>> roots;
  std::size_t objectCount = 0;
  engine::Time time;
  int timeHolds = 0;
  int buildDepth = 0;
  int frameDepth = 0;

  std::unordered_map<std::string, TagId> tagIds;
  std::vector<std::string> tagNames;
  std::vector<std::vector<Object*>> activeByTag;
  // Each list's front (nullptr when empty), so a lookup by tag reads one array.
  std::vector<Object*> firstActiveByTag;

  std::vector<Behaviour*> order;
  // The order cut into runs of one concrete type each, each walked by its type's own updater.
  struct UpdateSpan {
    detail::UpdateRun update;
    std::size_t from;
    std::size_t to;
  };
  std::vector<UpdateSpan> runs;
  bool orderDirty = true;
  bool iteratingOrder = false;  // Update is walking `order`: rebuilding waits
  bool startsPending = false;   // a component was enabled since the last start step

  std::vector<RoutineRecord> routines;
  bool runningRoutines = false;
  std::vector<DelayedCall> calls;
  std::vector<PendingDestroy> pendingDestroys;

  struct SceneEntry {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<SceneEntry> scenes;
  int requestedScene = -1;
  std::function<void(const std::string&)> sceneBuildListener;
  std::string activeSceneName;
  int activeSceneIndex = -1;

  Services services;
  std::vector<std::unique_ptr<System>> systems;
  std::unique_ptr<ActionListener> actionListener;
  int actionDepth = 0;
};

}  // namespace engine
