// engine/core/services: what the code of a world reaches besides its objects, one typed slot each.
//
// Contract
// - A world has one Services (World::GetServices), filled by whoever assembles the world (the
//   runtime for the game, a fixture in a test) before the first scene is built. A slot names
//   something that lives at least as long as the world's objects; nothing clears a slot but the
//   one that filled it.
// - Every engine slot is nullable: a world is assembled from the parts its use needs (a headless
//   run draws nothing, a widget test has no physics). Code that reads a slot does so once, when it
//   wakes or its scene is built, not every frame, and its own contract says what it does when the
//   slot is empty.
// - A system added with World::AddSystem fills its own slot, the one its class names as
//   kServiceSlot; a system without one is owned and run, and found by nothing.
// - `game` is the embedding game's own services. The engine only carries the pointer: the game
//   completes the type and states which of its members are required.
#pragma once

namespace engine {

class Input;
class UiSystem;
class PhysicsWorld;
class AnimationSystem;
class AudioSystem;
class SceneRenderRegistry;
class Application;
class QualitySettings;
class EngineSettings;
class Clock;
namespace sdk {
class AdsSdk;
class AnalyticsSdk;
class ConsentSdk;
}  // namespace sdk

// Completed by the game that embeds the engine; engine code never looks inside.
struct GameServices;

struct Services {
  // Systems the world owns, each filled by AddSystem.
  Input* input = nullptr;
  UiSystem* ui = nullptr;
  PhysicsWorld* physics = nullptr;
  AnimationSystem* animation = nullptr;
  AudioSystem* audio = nullptr;
  // The renderer's registry of what it draws, while a renderer lives (it fills and clears it).
  SceneRenderRegistry* sceneRender = nullptr;

  // The platform and settings, owned by the runtime.
  Application* application = nullptr;
  QualitySettings* quality = nullptr;
  EngineSettings* settings = nullptr;
  Clock* clock = nullptr;  // empty: the system clock (engine/clock: WorldClock)

  // Ads, analytics and consent: the local network (engine/sdk/local_sdks.h) or a test's script.
  sdk::AdsSdk* ads = nullptr;
  sdk::AnalyticsSdk* analytics = nullptr;
  sdk::ConsentSdk* consent = nullptr;

  GameServices* game = nullptr;
};

}  // namespace engine
