// A level with physics for the prey and prop tests: Dino, City, level 3 (male 2, bus 2, so eating
// or breaking one target never completes the level), built by test::LevelWorld.
//
// Every player variant gets a solid box of edge 1 (the body, tagged "Animal" like the variant), a
// trigger sphere child "Mouth" 1 ahead, tagged "Player" (the catching collider), and a carry point
// child "Carry" 2 up. Tests add their prey and props through `content`, which runs inside the build
// after the controller's objects, so they start after the controller.
//
//   test::ContactLevel level;
//   level.content = [&](test::LevelScene& s) { ... };
//   level.Play();                  // the set-up, then two frames
//   level.MoveAnimal({0, 1, 60});  // teleports the active Dino variant, then one frame of contacts
#pragma once

#include <cassert>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "gameplay/game_controller.h"
#include "tests/support/level_fixture.h"

namespace test {

inline engine::AudioClip TestClip(const std::string& name) {
  return engine::AudioClip::FromSamples(name, std::vector<float>(64, 0.0f), 1, 44100);
}

class ContactLevel {
 public:
  static constexpr int kLevel = 3;
  std::function<void(LevelScene&)> content;
  LevelWorld level{{.physics = true}};

  // Selects Dino (variant `variant`) unless `selectKind` is false, loads the level and runs two
  // frames: the set-up and the first Update, then the first physics step of the colliders the
  // set-up activated (a collider moved before its first step would start asleep in its new place).
  GameController& Play(bool selectKind = true, int variant = 0) {
    if (selectKind) level.Select(state::AnimalKind::Dino, state::Map::City, kLevel, variant);
    level.onBuild = [this](LevelScene& scene) {
      for (state::AnimalKind kind : state::kAllKinds) {
        for (auto& player : scene.controller.*GameController::Slots(kind).players)
          AddAnimalParts(scene.world, *player);
      }
      if (content) content(scene);
    };
    level.LoadLevel();
    Frames(2);
    return level.Controller();
  }

  GameController& Controller() const { return level.Controller(); }
  engine::World& World() { return level.world; }
  // The Dino variant the set-up activated (tagged "Animal"); asserts that one was.
  engine::Object& Animal() const {
    assert(Controller().DinoCurrentPlayer && "ContactLevel: no Dino variant was selected");
    return *Controller().DinoCurrentPlayer;
  }
  engine::Object& Carry() const { return *Animal().Find("Carry"); }

  void Frames(int count) { RunFrames(level.world, count); }
  void MoveAnimal(glm::vec3 position, int frames = 1) {
    Animal().SetPosition(position);
    Frames(frames);
  }
  // How many one-shots of the clip named `clip` were started.
  int PlaysOf(const std::string& clip) const {
    int count = 0;
    for (const auto& play : level.audioOutput->Plays()) count += play.clip == clip;
    return count;
  }
  static glm::vec3 Spawn() {
    return LevelWorld::SpawnPosition(state::AnimalKind::Dino, state::Map::City, kLevel);
  }

 private:
  static void AddAnimalParts(engine::World& world, engine::Object& player) {
    player.AddComponent<engine::BoxCollider>(glm::vec3(1));
    engine::Object& mouth = world.CreateObject("Mouth", &player);
    mouth.SetLocalPosition({0, 0, 1});
    mouth.SetTag("Player");
    mouth.AddComponent<engine::SphereCollider>(0.4f).SetTrigger(true);
    world.CreateObject("Carry", &player).SetLocalPosition({0, 2, 0});
  }
};

}  // namespace test
