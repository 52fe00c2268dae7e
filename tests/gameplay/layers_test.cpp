// Prey layer: a herd that bunches up makes no pairs among itself, and still meets the rest.
#include "gameplay/layers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/recorder.h"

namespace {

constexpr int kHerd = 3;

// Notes the name of every collider whose trigger contact reaches its object.
struct Heard : engine::Behaviour {
  std::vector<std::string>* names;
  explicit Heard(std::vector<std::string>* out) : names(out) {}
  void OnTriggerEnter(engine::Collider& other) override { names->push_back(other.GetObject().Name()); }
};

// A herd stacked on one spot walks through a "NextPoint" volume and a "Player" mouth; returns what
// the first of them heard.
std::vector<std::string> HerdWalksThrough(bool onPreyLayer) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  const auto volume = [&world](const char* name, const char* tag, float x) {
    engine::Object& object = world.CreateObject(name);
    object.SetTag(tag);
    object.SetPosition({x, 0, 0});
    object.AddComponent<engine::SphereCollider>(0.5f).SetTrigger(true);
  };
  volume("Gate", "NextPoint", 3);
  volume("Mouth", "Player", 6);
  std::vector<std::vector<std::string>> heard(kHerd);
  std::vector<engine::Object*> herd;
  for (int i = 0; i < kHerd; ++i) {
    engine::Object& prey = world.CreateObject("Prey");
    auto& capsule = prey.AddComponent<engine::CapsuleCollider>(0.4f, 1.5f);
    capsule.SetTrigger(true);
    if (onPreyLayer) gameplay::PutOnPreyLayer(capsule);
    prey.AddComponent<engine::Rigidbody>().SetKinematic(true);
    prey.AddComponent<Heard>(&heard[static_cast<std::size_t>(i)]);
    herd.push_back(&prey);
  }
  for (int frame = 0; frame < 180; ++frame) {
    for (engine::Object* prey : herd) prey->SetPosition(prey->Position() + glm::vec3(4 * test::kStep, 0, 0));
    world.Frame(test::kStep);
  }
  for (const auto& each : heard) EXPECT_EQ(each, heard.front()) << "the herd hears alike";
  return heard.front();
}

TEST(PreyLayer, AHerdHearsOnlyItsWaypointAndTheMouth) {
  EXPECT_EQ(HerdWalksThrough(true), (std::vector<std::string>{"Gate", "Mouth"}));
}

TEST(PreyLayer, OffTheLayerTheHerdHearsItself) {
  // The same walk without the layer: what the layer takes away.
  EXPECT_EQ(HerdWalksThrough(false), (std::vector<std::string>{"Prey", "Prey", "Gate", "Mouth"}));
}

TEST(PreyLayer, WithoutPhysicsOnlyTheLayerIsSet) {
  engine::World world;
  auto& capsule = world.CreateObject("Prey").AddComponent<engine::CapsuleCollider>();
  gameplay::PutOnPreyLayer(capsule);
  EXPECT_EQ(capsule.Layer(), gameplay::kPreyLayer);
}

}  // namespace
