// A minimal "GamePlay" scene built in code around a GameController with every field it reads,
// plus empty "GameOver" and "MainMenu" scenes, in a world that provides a memory preference store,
// an application (its web-page opener records instead of opening), the ad service (AdsManager on
// a root "Ads" over the scriptable SDKs in `sdks`; it starts in the first frame, ahead of the level,
// and its analytics check reports Available at once), the input, animation and audio systems (audio into a
// RecordingOutput), and the physics system when asked for.
//
//   test::LevelWorld level;
//   level.Select(state::AnimalKind::Dino, state::Map::City, 0);
//   level.LoadLevel();
//   test::RunFrames(level.world, 1);   // set-up, then the first frame
//   GameController& controller = level.Controller();
//
// Scene shape (per kind: 2 variants; per kind and map: 10 level objects, spawn points and task
// panels). Active at load: the map roots City and Village, TaskPanel, SoundManager (with the
// AudioListener and the looping music source), joystick, Attack1, the spawn points, the labels
// but LevelCompleted / LevelFailed. Everything else starts inactive. Player variants are tagged
// "Animal" and carry an Animator, a ClipPlayer and an AnimalController (clips "Idle", "Walk",
// "Back", "Run", "Attack"; speeds 0, so they only turn and choose clips unless a test sets them). Attack1's
// button is bound to AttackButton_, Attack2's to EatAnimal_. Roots in order: "Scenery" (empty, for tests:
// behaviours put there start before the controller), "GameController", "Maps", "SoundManager", "HUD",
// "Players", "Levels", "Spawns".
#pragma once

#include <cassert>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "gameplay/animal_controller.h"
#include "gameplay/game_controller.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"

namespace test {

// What one build of the "GamePlay" scene made, for the scene hook.
struct LevelScene {
  engine::World& world;
  GameController& controller;
  engine::Object& scenery;  // an empty root ahead of the controller in hierarchy order
};

struct LevelOptions {
  bool physics = false;  // a PhysicsWorld steps colliders and delivers contacts
};

class LevelWorld {
 public:
  using SceneHook = std::function<void(LevelScene&)>;
  static constexpr int kVariantsPerKind = 2;

  // The services outlive the world (declared first): destruction hooks may still reach them.
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::Application application;
  std::vector<std::string> openedPages;
  ScriptedSdks sdks;
  engine::World world;
  engine::RecordingOutput* audioOutput = nullptr;
  engine::Ref<AdsManager> ads;        // on a root kept across scenes
  std::map<std::string, int> builds;  // scene name -> times built
  SceneHook onBuild;                  // runs at the end of every "GamePlay" build

  explicit LevelWorld(LevelOptions options = {}) {
    state::BeginRun();
    world.AddSystem(std::make_unique<engine::Input>());
    if (options.physics) world.AddSystem(std::make_unique<engine::PhysicsWorld>());
    world.GetServices().game = &game;
    application.SetOpener([this](const std::string& address) {
      openedPages.push_back(address);
      return true;
    });
    world.GetServices().application = &application;
    world.AddSystem(std::make_unique<engine::AnimationSystem>());
    auto output = std::make_unique<engine::RecordingOutput>();
    audioOutput = output.get();
    world.AddSystem(std::make_unique<engine::AudioSystem>(std::move(output)));
    sdks.ProvideTo(world);
    ads = engine::Ref<AdsManager>(test::InstallAdsManager(world));
    world.RegisterScene("GamePlay", [this](engine::World& w) {
      ++builds["GamePlay"];
      Build(w);
    });
    world.RegisterScene("GameOver", [this](engine::World& w) {
      ++builds["GameOver"];
      w.CreateObject("GameOverScreen");
    });
    world.RegisterScene("MainMenu", [this](engine::World& w) {
      ++builds["MainMenu"];
      w.CreateObject("MainMenuScreen");
    });
  }

  // The kind's selection flag, variant key, map flag pair and level key of that map.
  void Select(state::AnimalKind kind, state::Map map, int level, int variant = 0) {
    state::SelectionFlag(kind) = 1;
    prefs->SetInt(state::VariantKey(kind), variant);
    for (state::Map each : state::kAllMaps) prefs->SetInt(state::MapFlagKey(kind, each), each == map ? 1 : 0);
    prefs->SetInt(state::LevelKey(kind, map), level);
  }

  // Builds "GamePlay" now: the controller has woken (tutorial step); its set-up runs in the next frame.
  void LoadLevel() { world.LoadSceneNow("GamePlay"); }

  // The controller of the current "GamePlay" build (asserts that there is one).
  GameController& Controller() const {
    engine::Object* object = world.Find("GameController");
    GameController* controller = object ? object->GetComponent<GameController>() : nullptr;
    assert(controller && "LevelWorld::Controller: no GamePlay scene is loaded");
    return *controller;
  }

  bool InScene(const std::string& name) const { return world.ActiveSceneName() == name; }

  // Where spawn point `level` of a kind and map stands: distinct for every point.
  static glm::vec3 SpawnPosition(state::AnimalKind kind, state::Map map, int level) {
    return {100.0f * static_cast<float>(state::Index(kind)) + static_cast<float>(level), 1.0f,
            50.0f * static_cast<float>(state::MapNumber(map))};
  }
  static glm::quat SpawnRotation(state::AnimalKind kind, state::Map map, int level) {
    const float degrees = 10.0f * static_cast<float>(level) + 3.0f * static_cast<float>(state::Index(kind)) +
                          static_cast<float>(state::MapNumber(map));
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
  }

 private:
  using ObjectRef = GameController::ObjectRef;

  static ObjectRef Make(engine::World& w, std::string name, engine::Object* parent, bool active) {
    engine::Object& object = w.CreateObject(std::move(name), parent);
    object.SetActive(active);
    return ObjectRef(object);
  }
  static engine::Ref<engine::TextLabel> Label(engine::World& w, std::string name, engine::Object* parent,
                                              bool active) {
    ObjectRef object = Make(w, std::move(name), parent, active);
    return engine::Ref<engine::TextLabel>(object->AddComponent<engine::TextLabel>());
  }
  static std::shared_ptr<const engine::AnimatorController> PlayerStates() {
    auto states = std::make_shared<engine::AnimatorController>();
    states->AddState("idle", {"Idle", 1.0f});
    return states;
  }
  static void AddMovement(engine::Object& player,
                          const std::shared_ptr<const engine::AnimatorController>& states) {
    player.AddComponent<engine::ClipPlayer>(std::vector<engine::ClipDef>{
        {"Idle", 1.0f}, {"Walk", 1.0f}, {"Back", 1.0f}, {"Run", 0.6f}, {"Attack", 0.5f}});
    player.AddComponent<engine::Animator>(states);
    auto& movement = player.AddComponent<AnimalController>();
    movement.Idle_Anim = "Idle";
    movement.WalkFroward_Anim = "Walk";
    movement.WalkBack_Anim = "Back";
    movement.Run_Anim = "Run";
    movement.Attack_Anim = "Attack";
  }

  void Build(engine::World& w) {
    engine::Object& scenery = w.CreateObject("Scenery");
    engine::Object& holder = w.CreateObject("GameController");
    holder.AddComponent<engine::AudioSource>();
    GameController& c = holder.AddComponent<GameController>();
    c.Texttyperclip = engine::AudioClip::FromSamples("click", std::vector<float>(64, 0.0f), 1, 44100);

    engine::Object* maps = &w.CreateObject("Maps");
    c.City = Make(w, "City", maps, true);
    c.Village = Make(w, "Village", maps, true);
    c.rootobj = Make(w, "Wreck", maps, false);

    c.SoundManager = Make(w, "SoundManager", nullptr, true);
    c.SoundManager->AddComponent<engine::AudioListener>();
    c.SoundManager->AddComponent<engine::AudioSource>(
        engine::AudioClip::FromSamples("music", std::vector<float>(64, 0.0f), 1, 44100), true, true);

    BuildHud(w, c);
    BuildKinds(w, c);
    if (onBuild) {
      LevelScene scene{w, c, scenery};
      onBuild(scene);
    }
  }

  void BuildHud(engine::World& w, GameController& c) {
    engine::Object* hud = &w.CreateObject("HUD");
    c.Tutorial = Make(w, "Tutorial", hud, false);
    c.TaskPanel = Make(w, "TaskPanel", hud, true);
    c.Citytextbar = Make(w, "Citytextbar", hud, false);
    c.Villagetextbar = Make(w, "Villagetextbar", hud, false);
    c.ResumePanel = Make(w, "ResumePanel", hud, false);
    c.Loading = Make(w, "Loading", hud, false);
    c.joystick = Make(w, "Joystick", hud, true);
    c.Attack1 = Make(w, "Attack1", hud, true);
    c.Attack1->AddComponent<engine::Button>().Bind(c, &GameController::AttackButton_);
    c.Attack2 = Make(w, "Attack2", hud, false);
    c.Attack2->AddComponent<engine::Button>().Bind(c, &GameController::EatAnimal_);
    c.EatSomeAnimal = Make(w, "EatSomeAnimal", hud, false);
    c.healthbar =
        engine::Ref<engine::FillImage>(Make(w, "Healthbar", hud, true)->AddComponent<engine::FillImage>());
    c.Scoretext = Label(w, "Score", hud, true);
    c.LevelCompleted = Label(w, "LevelCompleted", hud, false);
    c.LevelFailed = Label(w, "LevelFailed", hud, false);
    const char* counterNames[] = {"Male", "Sheep", "Rabbit", "Cow", "Bus", "Building"};
    for (std::size_t i = 0; i < GameController::kCounterLabels.size(); ++i) {
      c.*GameController::kCounterLabels[i] = Label(w, std::string(counterNames[i]) + "Count", hud, true);
    }
  }

  void BuildKinds(engine::World& w, GameController& c) {
    engine::Object* players = &w.CreateObject("Players");
    engine::Object* levels = &w.CreateObject("Levels");
    engine::Object* spawns = &w.CreateObject("Spawns");
    engine::Object* kindMaps = &w.CreateObject("KindMaps");
    const auto states = PlayerStates();
    for (state::AnimalKind kind : state::kAllKinds) {
      const std::string kindName(state::Info(kind).name);
      const GameController::KindSlots& slots = GameController::Slots(kind);
      for (int v = 0; v < kVariantsPerKind; ++v) {
        ObjectRef player = Make(w, kindName + "Player" + std::to_string(v), players, false);
        player->SetTag("Animal");
        AddMovement(*player, states);
        (c.*slots.players).push_back(player);
      }
      for (state::Map map : state::kAllMaps) {
        const std::string prefix = kindName + (map == state::Map::City ? "City" : "Village");
        const GameController::MapSlots& at = GameController::Slots(kind, map);
        c.*at.kindAndMap = Make(w, prefix, kindMaps, false);
        for (int level = 0; level < state::kLevelsPerMap; ++level) {
          const std::string name = prefix + std::to_string(level);
          (c.*at.levels).push_back(Make(w, name, levels, false));
          ObjectRef spawn = Make(w, name, spawns, true);
          spawn->SetPosition(SpawnPosition(kind, map, level));
          spawn->SetRotation(SpawnRotation(kind, map, level));
          (c.*at.spawns).push_back(spawn);
          (c.*at.panels).push_back(Make(w, name, c.TaskPanel.Get(), false));
        }
      }
    }
  }
};

}  // namespace test
