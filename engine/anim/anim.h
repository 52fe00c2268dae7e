// engine/anim: clip players that cross-fade between named clips, and animation state machines
// driven by named bool and trigger parameters.
//
// What the game may rely on
// - Poses are data: a list of {clip, time, normalised time, weight} that the renderer reads to pose
//   procedural models and that tests assert on. No skeleton or mesh lives here.
// - Time: the AnimationSystem advances every active-and-enabled ClipPlayer and Animator by the
//   scaled frame time in the animation stage of the frame (after Update), so time scale 0 holds
//   every phase and every weight. A disabled (or inactive) one holds its pose as it is.
// - Components register themselves with world.GetServices().animation in OnEnable and leave in
//   OnDisable. Without that system they hold their entry pose and never advance; nothing fails.
//   Add the system before building scenes: components enabled before it exists are not advanced.
// - Parameters can be set at any time, also while the Animator is disabled; a trigger stays set
//   until a transition consumes it or ResetTrigger clears it.
// - Unknown clip or state names are runtime failures of scene content: a warning "ANIM: ..." and
//   nothing happens.
//
// Example (a prey that walks or runs):
//   auto prey = std::make_shared<engine::AnimatorController>();
//   prey->AddState("walk", {"Walk", 1.0f}).AddState("run", {"Run", 0.6f});
//   prey->AddTransition({"walk", "run", {engine::IfTrue("run")}, 0.2f});
//   prey->AddTransition({"run", "walk", {engine::IfFalse("run")}, 0.2f});
//   object.AddComponent<engine::Animator>(prey).SetBool("run", true);
//
// A one-shot state that returns by itself ("IsAttack"): a transition into it on a trigger, and
// one out of it with exitTime 1 and no conditions:
//   player->AddState("attack", {"Attack", 0.5f, false});
//   player->AddTransition({engine::kAnyState, "attack", {engine::OnTrigger("IsAttack")}, 0.1f});
//   player->AddTransition({"attack", "idle", {}, 0.2f, 1.0f});
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace engine {

// ---- Clips and poses

struct ClipDef {
  std::string name;
  float length = 1;  // seconds, > 0 (a smaller value is taken as 1/1000 s)
  bool loop = true;  // false: plays once and holds its last pose (normalised time 1)
  int layer = 0;     // a cross-fade fades out the other clips of its layer only
};

// One clip with a weight above 0. Lifetime: valid until the next Advance of its player.
struct ClipPose {
  std::string clip;
  float time = 0;            // seconds into the clip: [0, length) looping, [0, length] once
  float normalizedTime = 0;  // time / length
  float weight = 0;          // 0..1; a layer's weights add up to 1 once its fades are over
  int layer = 0;
};

// The weights and phases of a set of clips: what ClipPlayer and Animator share. Plain data, no
// world; main thread.
class ClipMixer {
 public:
  // Adds the clip, or replaces the definition of a clip with the same name (its state is kept).
  void AddClip(ClipDef clip);
  bool HasClip(std::string_view name) const;
  const ClipDef* FindClip(std::string_view name) const;

  // Starts `name` from time 0 at weight 1 and stops every other clip of its layer at once.
  void Play(std::string_view name);
  // Fades `name` in and every other clip of its layer out over `fadeLength` seconds (a weight goes
  // from 0 to 1 in that time; 0 or less: at once). A clip that reaches weight 0 stops and leaves
  // the pose. A clip that is playing, fading in or fading out continues from its current time; a
  // stopped one (or a finished once-clip) starts from 0. With `restart`, only a clip that is
  // already the layer's target continues; any other starts from 0 (a state machine entering a
  // state).
  void CrossFade(std::string_view name, float fadeLength = 0.3f, bool restart = false);
  void Stop(std::string_view name);
  void StopAll();

  // In the pose and not a finished once-clip (a clip fading out still plays until weight 0).
  bool IsPlaying(std::string_view name) const;
  // The clip the layer is fading to or playing at full weight; empty when the layer is stopped.
  std::string_view Target(int layer = 0) const;
  // Time in seconds since the clip last started from 0 (not wrapped), for exit times; 0 if stopped.
  float ElapsedTime(std::string_view name) const;

  // Moves times and weights on by `seconds` (scaled game time; 0 or less changes nothing).
  void Advance(float seconds);
  // The clips with weight above 0, in the order they were added.
  const std::vector<ClipPose>& Pose() const { return pose; }

  // Asks for the memory Advance reads (the clips and the pose), ahead of the call; no effect on
  // the results.
  void Prefetch() const;

 private:
  struct ClipState {
    ClipDef def;
    bool playing = false;
    bool finished = false;  // once-clip that reached its end
    float time = 0;         // wrapped / clamped phase
    float elapsed = 0;      // since the last start
    float weight = 0;
    float targetWeight = 0;
    float fadeRate = 0;  // weight per second toward the target
  };
  ClipState* Find(std::string_view name);
  const ClipState* Find(std::string_view name) const;
  ClipState* Lookup(std::string_view name, std::string_view operation);
  void Start(ClipState& state);
  void RebuildPose();

  std::vector<ClipState> clips;
  std::vector<ClipPose> pose;
  std::vector<std::string> unknownNames;  // warned about once each
};

// ---- The clip player (legacy animation component)

class ClipPlayer : public Component {
 public:
  ClipPlayer() = default;
  explicit ClipPlayer(std::vector<ClipDef> clips);

  void AddClip(ClipDef clip) { mixer.AddClip(std::move(clip)); }
  bool HasClip(std::string_view name) const { return mixer.HasClip(name); }
  // See ClipMixer. Requests are taken at once; the pose moves in the animation stage.
  void Play(std::string_view name) { mixer.Play(name); }
  void CrossFade(std::string_view name, float fadeLength = 0.3f) { mixer.CrossFade(name, fadeLength); }
  void Stop(std::string_view name) { mixer.Stop(name); }
  void StopAll() { mixer.StopAll(); }
  bool IsPlaying(std::string_view name) const { return mixer.IsPlaying(name); }
  const std::vector<ClipPose>& Pose() const { return mixer.Pose(); }

  // The state of its clips. An Animator on the same object drives this mixer and its time, so the
  // system does not advance a driven player on its own.
  ClipMixer& Mixer() { return mixer; }
  const ClipMixer& Mixer() const { return mixer; }
  bool Driven() const { return static_cast<bool>(driver); }
  void SetDriver(Ref<Component> animator) { driver = std::move(animator); }

  // Called by the AnimationSystem.
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ClipMixer mixer;
  Ref<Component> driver;
};

// ---- The state machine definition, shared by every Animator that uses it (immutable once shared)

struct AnimatorCondition {
  enum class Mode { IfTrue, IfFalse, Trigger };
  std::string parameter;
  Mode mode = Mode::IfTrue;
};
inline AnimatorCondition IfTrue(std::string parameter) {
  return {std::move(parameter), AnimatorCondition::Mode::IfTrue};
}
inline AnimatorCondition IfFalse(std::string parameter) {
  return {std::move(parameter), AnimatorCondition::Mode::IfFalse};
}
// Holds while the trigger is set; the transition that fires consumes it.
inline AnimatorCondition OnTrigger(std::string parameter) {
  return {std::move(parameter), AnimatorCondition::Mode::Trigger};
}

inline constexpr char kAnyState[] = "*";

struct AnimatorTransition {
  std::string from;  // a state name, or kAnyState (never taken into the state it starts from)
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold; none: only the exit time counts
  float fadeLength = 0.25f;                   // seconds of cross-fade to the new state's clip
  // Normalised time of the current state (time in it / its clip length) from which the
  // transition may fire; below 0: at any time. A transition with no conditions and no exit time
  // never fires.
  float exitTime = -1;
};

struct AnimatorState {
  std::string name;
  ClipDef clip;
};

class AnimatorController {
 public:
  // The first state added is the entry state. A repeated name replaces the state.
  AnimatorController& AddState(std::string name, ClipDef clip);
  // Transitions are tried in the order they were added; a transition naming an unknown state is
  // refused with a warning.
  AnimatorController& AddTransition(AnimatorTransition transition);

  const std::vector<AnimatorState>& States() const { return states; }
  const std::vector<AnimatorTransition>& Transitions() const { return transitions; }
  // -1 when absent.
  int StateIndex(std::string_view name) const;

 private:
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
};

// ---- The state machine component

// Per object: the current state, the parameters and the pose. It enters the controller's entry
// state when it wakes (or when given a controller later). At each Advance with time going on it
// takes at most one transition (the first that holds), then moves the pose on; at time scale 0 it
// takes none, so a trigger set meanwhile waits. Entering a state restarts its clip unless that
// clip is already the one being played or faded to.
// It plays its states' clips on the ClipPlayer its object had when the Animator woke (adding clips
// the player lacks, and taking over that player's time), else on an internal mixer; either way
// Pose() is the result. Parameters live as long as the component; a copy (Instantiate) keeps the
// controller and the parameters and starts again at the entry state.
class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  Animator(const Animator& other);

  // Restarts at the controller's entry state (parameters are kept).
  void SetController(std::shared_ptr<const AnimatorController> value);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }

  // Parameters need no declaration: an unset bool reads false, an unset trigger is not set.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Empty before the first state was entered (no controller, or not yet awake).
  std::string_view CurrentState() const;
  // True while the cross-fade of the last transition is under way.
  bool IsInTransition() const { return fadeLeft > 0; }
  // Seconds spent in the current state (scaled time, not counting time while disabled).
  float StateTime() const { return stateTime; }

  const std::vector<ClipPose>& Pose() const { return Mixer().Pose(); }

  // Called by the AnimationSystem.
  void Advance(float seconds);
  // Asks for the memory Advance reads (the parameters, and the own mixer's clips and pose), ahead
  // of the call, so that a walk over many animators does not wait on each; no effect on results.
  void Prefetch() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ClipMixer& Mixer();
  const ClipMixer& Mixer() const;
  void Bind();
  void EnterState(int index, float fadeLength);
  bool Holds(const AnimatorTransition& transition) const;
  void Consume(const AnimatorTransition& transition);
  void TakeTransition();

  std::shared_ptr<const AnimatorController> controller;
  std::vector<std::pair<std::string, bool>> bools;  // few per animator: a list beats a map
  std::vector<std::string> triggers;                // the set ones
  ClipMixer ownMixer;
  Ref<ClipPlayer> player;  // the object's ClipPlayer when it woke, if any
  bool awake = false;
  int state = -1;
  float stateTime = 0;
  float fadeLeft = 0;
};

// The pose of an object: its ClipPlayer's, else its Animator's; empty when it has neither.
std::span<const ClipPose> PoseOf(const Object& object);

// ---- The system

class AnimationSystem : public System {
 public:
  // The services slot World::AddSystem fills with it.
  static constexpr AnimationSystem* Services::*kServiceSlot = &Services::animation;
  void RunStage(Stage stage, World& world) override;

  // Used by the components in OnEnable / OnDisable; repeated calls are harmless.
  void Register(ClipPlayer& player);
  void Unregister(ClipPlayer& player);
  void Register(Animator& animator);
  void Unregister(Animator& animator);
  std::size_t RegisteredCount() const { return players.size() + animators.size(); }

 private:
  std::vector<ClipPlayer*> players;  // each leaves in its OnDisable, which also runs before destruction
  std::vector<Animator*> animators;
};

}  // namespace engine
