// The animation state machine: parameters, transitions and the states' clips (anim.h).
#include <algorithm>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/prefetch.h"

namespace engine {

// ---- Controller

AnimatorController& AnimatorController::AddState(std::string name, ClipDef clip) {
  // A name added again only replaces its clip, so the state keeps its index and the transitions
  // naming it stay good. The first state added is index 0, where Bind starts.
  const int existing = StateIndex(name);
  if (existing >= 0) {
    states[existing].clip = std::move(clip);
  } else {
    states.push_back({std::move(name), std::move(clip)});
  }
  return *this;
}

// Both ends must have been added before; only `from` may be kAnyState instead. The order of the
// calls is the priority, since TakeTransition takes the first transition that holds.
AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
  const bool fromKnown = transition.from == kAnyState || StateIndex(transition.from) >= 0;
  if (!fromKnown || StateIndex(transition.to) < 0) {
    log::Warning("ANIM", "AddTransition: '", transition.from, "' -> '", transition.to,
                 "' names a state that was not added; refused");
    return *this;
  }
  transitions.push_back(std::move(transition));
  return *this;
}

int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// ---- Animator: parameters

Animator::Animator(std::shared_ptr<const AnimatorController> value) : controller(std::move(value)) {}

// Shares the controller and copies the parameters, but not the current state, its times, the
// player or the mixer: the copy binds afresh in its own Awake.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), bools(other.bools), triggers(other.triggers) {}

void Animator::SetBool(std::string_view name, bool value) {
  auto found =
      std::find_if(bools.begin(), bools.end(), [&](const auto& entry) { return entry.first == name; });
  if (found != bools.end()) {
    // Most calls repeat the value (a behaviour setting its gait every frame): the line is left
    // clean then, so it need not be written back to memory.
    if (found->second != value) found->second = value;
  } else {
    bools.emplace_back(std::string(name), value);
  }
}

// A bool that was never set reads as false, so an IfFalse condition on it holds.
bool Animator::GetBool(std::string_view name) const {
  auto found =
      std::find_if(bools.begin(), bools.end(), [&](const auto& entry) { return entry.first == name; });
  return found != bools.end() && found->second;
}

// A set trigger is a name in the list. Setting it twice before it is consumed still counts once.
void Animator::SetTrigger(std::string_view name) {
  if (!IsTriggerSet(name)) triggers.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers.erase(std::remove(triggers.begin(), triggers.end(), name), triggers.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers.begin(), triggers.end(), name) != triggers.end();
}

// ---- Animator: states

std::string_view Animator::CurrentState() const {
  return state >= 0 ? std::string_view(controller->States()[state].name) : std::string_view();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
  controller = std::move(value);
  // The old index means nothing in the new controller; -1 keeps Advance idle until Bind enters a
  // state.
  state = -1;
  if (awake) Bind();
}

ClipMixer& Animator::Mixer() {
  ClipPlayer* driven = player.Get();
  return driven ? driven->Mixer() : ownMixer;
}

const ClipMixer& Animator::Mixer() const { return const_cast<Animator*>(this)->Mixer(); }

void Animator::Bind() {
  player = GetObject().GetComponent<ClipPlayer>();
  // A driven player skips its own Advance; otherwise its mixer would be advanced twice a frame,
  // once by each component.
  if (player) player->SetDriver(Ref<Component>(this));
  if (!controller || controller->States().empty()) return;
  for (const AnimatorState& each : controller->States()) {
    ownMixer.AddClip(each.clip);  // the fallback when the player goes away
    // A clip the player already has under this name wins over the controller's.
    if (player && !player->HasClip(each.clip.name)) player->AddClip(each.clip);
  }
  // Without a fade the first state has full weight at once.
  EnterState(0, 0);
}

// Passes restart as true, so a clip still fading out from an earlier visit begins again, in step
// with stateTime.
void Animator::EnterState(int index, float fadeLength) {
  state = index;
  stateTime = 0;
  fadeLeft = std::max(0.0f, fadeLength);
  Mixer().CrossFade(controller->States()[index].clip.name, fadeLength, true);
}

bool Animator::Holds(const AnimatorTransition& transition) const {
  const AnimatorState& current = controller->States()[state];
  // An any-state transition does not hold in its own target state; a bool left true would
  // otherwise re-enter that state every frame.
  if (transition.from == kAnyState ? transition.to == current.name : transition.from != current.name) {
    return false;
  }
  // With neither a condition nor an exit time it would hold at once, so it is never taken.
  if (transition.conditions.empty() && transition.exitTime < 0) return false;
  // exitTime counts in clip lengths: for a 2 s clip, 0.75 is reached at 1.5 s. stateTime does not
  // wrap, so 1.5 means one and a half passes of a loop.
  if (transition.exitTime >= 0 && stateTime / current.clip.length < transition.exitTime) return false;
  return std::all_of(transition.conditions.begin(), transition.conditions.end(), [&](const auto& condition) {
    switch (condition.mode) {
      case AnimatorCondition::Mode::IfTrue:
        return GetBool(condition.parameter);
      case AnimatorCondition::Mode::IfFalse:
        return !GetBool(condition.parameter);
      case AnimatorCondition::Mode::Trigger:
        return IsTriggerSet(condition.parameter);
    }
    return false;
  });
}

// Clears only the triggers of the transition taken; others stay set until a transition uses them.
void Animator::Consume(const AnimatorTransition& transition) {
  for (const AnimatorCondition& condition : transition.conditions) {
    if (condition.mode == AnimatorCondition::Mode::Trigger) ResetTrigger(condition.parameter);
  }
}

// Takes at most one transition per Advance, so a chain of states needs a frame for each step.
void Animator::TakeTransition() {
  for (const AnimatorTransition& transition : controller->Transitions()) {
    if (!Holds(transition)) continue;
    Consume(transition);
    EnterState(controller->StateIndex(transition.to), transition.fadeLength);
    return;
  }
}

void Animator::Advance(float seconds) {
  // A frozen or NaN step changes nothing, and triggers set meanwhile wait for the next real step.
  if (!(seconds > 0) || state < 0) return;
  // Comes before the time is added: exit times see the time up to the last frame, and a state
  // entered now receives this whole step.
  TakeTransition();
  stateTime += seconds;
  fadeLeft = std::max(0.0f, fadeLeft - seconds);
  Mixer().Advance(seconds);
}

void Animator::Prefetch() const {
  PrefetchLines(bools.data(), bools.size() * sizeof(bools.front()));
  ownMixer.Prefetch();
}

// ---- Animator: lifecycle

void Animator::Awake() {
  awake = true;
  Bind();
}

void Animator::OnEnable() {
  if (auto* system = GetWorld().GetServices().animation) system->Register(*this);
}

void Animator::OnDisable() {
  if (auto* system = GetWorld().GetServices().animation) system->Unregister(*this);
}

}  // namespace engine
