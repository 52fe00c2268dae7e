// ClipPlayer, the pose lookup and the AnimationSystem that advances both kinds of component.
#include <algorithm>

#include "engine/anim/anim.h"
#include "engine/core/object.h"
#include "engine/core/prefetch.h"

namespace engine {

namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
  // Compares addresses, so a component that registers twice is still advanced once per frame.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void RemoveAll(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

}  // namespace

ClipPlayer::ClipPlayer(std::vector<ClipDef> clips) {
  for (ClipDef& clip : clips) mixer.AddClip(std::move(clip));
}

void ClipPlayer::Advance(float seconds) {
  // The Animator advances this same mixer from its own Advance; without the test, the clips would
  // move twice per frame. Once the driver reference is empty, the player keeps its own time again.
  if (!Driven()) mixer.Advance(seconds);
}

void ClipPlayer::OnEnable() {
  if (auto* system = GetWorld().GetServices().animation) system->Register(*this);
}

void ClipPlayer::OnDisable() {
  if (auto* system = GetWorld().GetServices().animation) system->Unregister(*this);
}

std::span<const ClipPose> PoseOf(const Object& object) {
  // The player comes first because an Animator bound to it writes its result into that player's
  // mixer.
  if (const auto* player = object.GetComponent<ClipPlayer>()) return player->Pose();
  if (const auto* animator = object.GetComponent<Animator>()) return animator->Pose();
  return {};
}

void AnimationSystem::RunStage(Stage stage, World& world) {
  if (stage != Stage::Animation) return;
  const float seconds = world.GetTime().scaledDeltaTime;
  // Advancing calls no hooks, so neither list can change under the loops.
  for (ClipPlayer* player : players) player->Advance(seconds);
  // Each animator's state lies apart from the others' (its component, then its clip and parameter
  // lists): the next ones are asked for early, the component first, then the lists it points to.
  constexpr std::size_t kAhead = 8;
  const std::size_t count = animators.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) PrefetchLines(animators[i + kAhead], sizeof(Animator));
    if (i + kAhead / 2 < count) animators[i + kAhead / 2]->Prefetch();
    animators[i]->Advance(seconds);
  }
}

void AnimationSystem::Register(ClipPlayer& player) { AddOnce(players, player); }
// Removing a component that is not in the list changes nothing.
void AnimationSystem::Unregister(ClipPlayer& player) { RemoveAll(players, player); }
void AnimationSystem::Register(Animator& animator) { AddOnce(animators, animator); }
void AnimationSystem::Unregister(Animator& animator) { RemoveAll(animators, animator); }

}  // namespace engine
