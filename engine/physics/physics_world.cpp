/*
 * Fronts the simulation that does the physics: most calls pass straight to it, and a frame reaches
 * it through RunStage, which steps it in the physics stage only. Colliders and bodies enter
 * through GetSimulation, which may swap in a new simulation first, so the contact trace is also
 * kept here to outlive the old one.
 */
#include "engine/physics/detail/simulation.h"
#include "engine/physics/physics.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : simulation(std::make_unique<physics_detail::Simulation>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::RunStage(Stage stage, World& world) {
  if (stage == Stage::Physics) simulation->Step(world);
}

glm::vec3 PhysicsWorld::Gravity() const { return simulation->Gravity(); }

void PhysicsWorld::SetGravity(glm::vec3 value) { simulation->SetGravity(value); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  simulation->IgnoreLayerCollision(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return simulation->IgnoresLayers(a, b); }

PhysicsWorld::Stats PhysicsWorld::GetStats() const { return simulation->GetStats(); }

void PhysicsWorld::SetContactTrace(std::function<void(const ContactCall&)> traceIn) {
  trace = std::move(traceIn);
  simulation->SetContactTrace(trace);
}

physics_detail::Simulation& PhysicsWorld::GetSimulation() {
  // An empty simulation that has never stepped has no history to shed, so it is kept.
  if (!simulation->Empty() || !simulation->Stepped()) return *simulation;
  auto fresh = std::make_unique<physics_detail::Simulation>();
  fresh->SetGravity(simulation->Gravity());
  for (int a = 0; a < kLayers; ++a) {
    for (int b = a; b < kLayers; ++b) fresh->IgnoreLayerCollision(a, b, simulation->IgnoresLayers(a, b));
  }
  fresh->SetContactTrace(trace);
  // Destroys the old simulation, so a reference from an earlier call must not be kept.
  simulation = std::move(fresh);
  return *simulation;
}

}  // namespace engine
