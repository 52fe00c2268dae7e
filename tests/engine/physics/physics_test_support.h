// A world with physics, and a behaviour that writes every contact it receives into a journal.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "tests/support/recorder.h"

namespace test {

// Entries read "<label>.<trigger|enter|exit>:<other collider's object name>".
class ContactLog : public engine::Behaviour {
 public:
  ContactLog(Journal* j, std::string n) : journal(j), label(std::move(n)) {}
  // Runs inside each contact hook, after it is noted.
  std::function<void(const std::string& kind, engine::Collider& other)> then;
  std::uint64_t lastExitFrame = 0;

  void OnTriggerEnter(engine::Collider& other) override { Note("trigger", other); }
  void OnCollisionEnter(const engine::Collision& collision) override {
    Note("enter", collision.GetCollider());
  }
  void OnCollisionExit(const engine::Collision& collision) override {
    lastExitFrame = GetWorld().GetTime().frameCount;
    Note("exit", collision.GetCollider());
  }

 private:
  void Note(const std::string& kind, engine::Collider& other) {
    journal->push_back(label + "." + kind + ":" + other.GetObject().Name());
    if (then) then(kind, other);
  }
  Journal* journal;
  std::string label;
};

inline long Count(const Journal& journal, const std::string& entry) {
  return std::count(journal.begin(), journal.end(), entry);
}

class PhysicsTest : public ::testing::Test {
 protected:
  engine::Object& Make(const std::string& name, glm::vec3 position, engine::Object* parent = nullptr) {
    engine::Object& object = world.CreateObject(name, parent);
    object.SetPosition(position);
    return object;
  }
  ContactLog& Log(engine::Object& object, const std::string& label) {
    return object.AddComponent<ContactLog>(&journal, label);
  }
  // Moves `object` by `velocity` each frame for `seconds`, or until it is destroyed.
  void Walk(engine::Object& object, glm::vec3 velocity, double seconds) {
    const engine::Ref<engine::Object> walker(object);
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      if (walker) walker->SetPosition(walker->Position() + velocity * kStep);
      world.Frame(kStep);
    }
  }

  engine::World world;
  engine::PhysicsWorld& physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  Journal journal;
};

}  // namespace test
