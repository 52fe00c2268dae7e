#include "scenes/kit/level.h"

#include "engine/audio/audio.h"
#include "engine/prefs/prefs.h"
#include "gameplay/auto_false.h"
#include "gameplay/cover_hold.h"
#include "gameplay/game_controller.h"
#include "gameplay/object_break.h"
#include "scenes/feel/feedback.h"
#include "scenes/models/models.h"
#include "state/services.h"

namespace scenes::kit {
namespace {

constexpr float kWreckSeconds = 12;  // a rubble copy stays this long

}  // namespace

LevelController BuildLevelController(engine::World& world, const Sounds& sounds) {
  LevelController built;
  engine::Object& wreck = models::BuildRubble(world);
  wreck.SetName("Wreck");
  wreck.AddComponent<AutoFalse>().DelayTimer = kWreckSeconds;
  // Each copy left by a smashed prop bursts and pays its popup as it is put down.
  auto& cue = wreck.AddComponent<feel::FeedbackCue>();
  cue.points = ObjectBreak2::kPoints;
  cue.TakeLookOf(wreck);
  wreck.SetActive(false);
  built.wreck = &wreck;
  if (!state::StoreOf(world)) return built;

  engine::Object& holder = world.CreateObject("GameController");
  Vary(holder.AddComponent<engine::AudioSource>());
  GameController& controller = holder.AddComponent<GameController>();
  holder.AddComponent<BackgroundHold>();  // the level waits beneath a full-screen ad
  controller.rootobj = engine::Ref<engine::Object>(wreck);
  controller.Texttyperclip = sounds.typing;
  engine::Object& sound = world.CreateObject("SoundManager", &holder);
  sound.AddComponent<engine::AudioListener>();
  controller.SoundManager = engine::Ref<engine::Object>(sound);
  built.controller = &controller;
  return built;
}

}  // namespace scenes::kit
