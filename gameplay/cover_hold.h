// gameplay/cover_hold: a running level stands still beneath what the player cannot see or play
// through, so nothing there can catch the animal or cost the player anything.
//
// - CoverHold sits on a cover over the controls that stays up on its own terms (the ad countdown,
//   the tutorial). While its object is active in the hierarchy the world's game time is held
//   (engine::World::BeginTimeHold): physics, animation, walkers, chasers, the level's waits and
//   delayed calls stand still, and the time scale keeps its value, so a pause set meanwhile
//   stays. The hold starts from the next frame.
//   With `closeAfter` above 0 the cover closes itself once it has been up that many seconds of
//   its own time (Time::unheldDeltaTime: the hold does not stop it, a pause does); Close does the
//   same at once (a GOT IT button): it hides the object and then shows `next` when that is set.
// - BackgroundHold sits on the level controller's object: it holds game time while the
//   application is in the background (a full-screen ad covers the game, or the window went away),
//   also when the level starts while that is so.
// Neither holds while its object is inactive; each releases its hold when disabled or destroyed.
//
// The loading overlay holds nothing: its waits are the level's game time, and the level beneath it
// is already over (home, restart, a result), so nothing there can change what the player keeps.
//
// Lifetimes: fields per scene; a hold lasts while its object is active.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class CoverHold : public engine::Behaviour {
 public:
  float closeAfter = 0;              // seconds of the cover's own time; 0: it stays until closed
  engine::Ref<engine::Object> next;  // shown when it closes; may be empty

  // Hides the cover's object, then shows `next` if it is set and alive.
  void Close();

  void Update() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool holding = false;
  float upFor = 0;  // seconds of own time since the cover came up
};

class BackgroundHold : public engine::Behaviour {
 public:
  void OnApplicationPause(bool paused) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Hold(bool on);
  bool holding = false;
};
