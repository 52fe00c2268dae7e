/*
 * Checks how rigid bodies move and collide: impulses, resting on the ground, locked axes,
 * switching between kinematic and dynamic, and refused settings. Tests share a fixture with a
 * static ground whose top is at y = 0 and a helper that makes crates. Each sets up its bodies,
 * runs the world in frames of 1/60 s and compares positions or velocities with values worked out
 * by hand. Tolerances cover the solver's small errors, while a body that must not move at all is
 * mostly compared exactly.
 */
#include <cmath>
#include <functional>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/log_capture.h"

namespace test {
namespace {

// Used for the expected heights and flight times; it has to agree with the world's default
// gravity, which GravityIsSettable pins at -9.81.
constexpr float kGravity = 9.81f;

class Bodies : public PhysicsTest {
 protected:
  // A wide static ground whose top face is at y = 0.
  void SetUp() override {
    // The ground reaches 20 units out from the origin on each side, which leaves room for the
    // tests that carry a body to x = 10 or teleport it to (5, 5).
    Make("Ground", {0, -0.5f, 0}).AddComponent<engine::BoxCollider>(glm::vec3(40, 1, 40));
  }

  // A 1 m crate resting on the ground.
  engine::Rigidbody& Crate(float mass, glm::vec3 at = {0, 0.5f, 0}) {
    // The default height of 0.5 is half the crate's size, so it starts on the ground and has no
    // fall to finish first.
    engine::Object& crate = Make("Crate", at);
    crate.AddComponent<engine::BoxCollider>();
    auto& body = crate.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    return body;
  }
  // Highest y the object reaches over `seconds`.
  float Peak(const engine::Object& object, double seconds) {
    // Starts from the present height, so an object that only falls reports where it began. The
    // call itself runs the world, and time has passed when it returns.
    float peak = object.Position().y;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      world.Frame(kStep);
      peak = std::max(peak, object.Position().y);
    }
    return peak;
  }
};

// Mass used by the game's buildings is 20 kg: (0, 200, 0) N*s lifts one at 10 m/s, about 5 m.
class Impulse : public Bodies, public ::testing::WithParamInterface<float> {};

// The impulse gives 200 / mass, and the height follows as v * v / 2g. 5 kg leaves at 40 m/s and
// rises about 82 m, 20 kg at 10 m/s about 5.1 m, and 100 kg at 2 m/s about 0.2 m.
TEST_P(Impulse, LiftsTheBodyAndGravityBringsItBack) {
  const float mass = GetParam();
  engine::Rigidbody& crate = Crate(mass);
  // The resting height is measured after settling, because the lift is added to it and the landing
  // compared with it.
  RunSeconds(world, 1);  // settle
  const float rest = crate.GetObject().Position().y;

  crate.AddForce({0, 200, 0}, engine::ForceMode::Impulse);
  // No frame runs between AddForce and this reading.
  EXPECT_NEAR(crate.Velocity().y, 200 / mass, 1e-3f) << "an impulse shows in the velocity at once";
  const float speed = 200 / mass;
  const float expected = speed * speed / (2 * kGravity);
  // 2v/g is the time up and down again, so the top of the flight lies within the measured span.
  // The fixed 0.05 in the tolerance matters for 100 kg, where a tenth of the rise is only 2 cm.
  EXPECT_NEAR(Peak(crate.GetObject(), 2 * speed / kGravity), rest + expected, 0.1f * expected + 0.05f);

  RunSeconds(world, 2);
  EXPECT_NEAR(crate.GetObject().Position().y, rest, 0.05f) << "back on the ground";
  EXPECT_NEAR(glm::length(crate.Velocity()), 0, 0.1f);
}

// 5 kg comes down at 40 m/s: the ground must still stop it.
INSTANTIATE_TEST_SUITE_P(Masses, Impulse, ::testing::Values(5.0f, 20.0f, 100.0f));

// Each shape dropped on the ground comes to rest on it, not in it.
struct RestCase {
  const char* name;
  // Adds the collider and may turn the object first; the body is added afterwards by the test.
  std::function<void(engine::Object&)> shape;
  float restingHeight;  // of the object's origin
};

class Rest : public Bodies, public ::testing::WithParamInterface<RestCase> {};

TEST_P(Rest, DroppedShapeRestsOnTheGround) {
  engine::Object& thing = Make("Thing", {0, 3, 0});
  GetParam().shape(thing);
  // With rotation free the upright capsule could tip over and the sphere roll, and there would be
  // no single resting height to expect.
  thing.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezeRotationAll);
  RunSeconds(world, 3);
  EXPECT_NEAR(thing.Position().y, GetParam().restingHeight, 0.03f);
  EXPECT_NEAR(thing.Position().x, 0, 0.01f);
}

// The height is the distance from the origin down to the shape's lowest point. A capsule's height
// of 2 includes its round ends, so it stands at 1.0 and lies at its radius, 0.5. The offset box
// has its underside 0.5 above the origin, so the origin comes to rest below the ground at -0.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Rest,
    ::testing::Values(
        RestCase{"Box", [](engine::Object& o) { o.AddComponent<engine::BoxCollider>(); }, 0.5f},
        RestCase{"Sphere", [](engine::Object& o) { o.AddComponent<engine::SphereCollider>(0.5f); }, 0.5f},
        RestCase{"UprightCapsule",
                 [](engine::Object& o) { o.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f); }, 1.0f},
        RestCase{"LyingCapsule",
                 [](engine::Object& o) {
                   // A quarter turn about Z lays the capsule's long axis, Y, along X.
                   o.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
                   o.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);
                 },
                 0.5f},
        RestCase{
            "OffsetCentre",
            [](engine::Object& o) { o.AddComponent<engine::BoxCollider>(glm::vec3(1), glm::vec3(0, 1, 0)); },
            -0.5f}),
    [](const auto& p) { return std::string(p.param.name); });

// The log lies along Z with its top at y = 1, so a ball of radius 0.25 rests at 1.25. X and Z are
// locked because the ball would otherwise roll off the rounded top; z = 0.5 is still above the
// log's straight part.
TEST_F(Bodies, BallRestsOnALyingCapsule) {
  engine::Object& log = Make("Log", {0, 0.5f, 0});
  log.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  log.AddComponent<engine::CapsuleCollider>(0.5f, 4.0f);
  engine::Object& ball = Make("Ball", {0, 3, 0.5f});
  ball.AddComponent<engine::SphereCollider>(0.25f);
  ball.AddComponent<engine::Rigidbody>().SetConstraints(engine::RigidbodyConstraints::FreezePositionX |
                                                        engine::RigidbodyConstraints::FreezePositionZ);
  RunSeconds(world, 3);
  EXPECT_NEAR(ball.Position().y, 1.25f, 0.03f);
}

// Frames go on running at time scale 0, but the body may not move by even a rounding error, hence
// the exact comparison.
TEST_F(Bodies, TimeScaleZeroFreezesAFallingBody) {
  engine::Rigidbody& crate = Crate(1, {0, 20, 0});
  RunSeconds(world, 0.5);
  const glm::vec3 before = crate.GetObject().Position();
  ASSERT_LT(before.y, 20.0f);

  world.SetTimeScale(0);
  RunSeconds(world, 1);
  EXPECT_EQ(crate.GetObject().Position(), before);

  world.SetTimeScale(1);
  RunFrames(world, 1);
  EXPECT_LT(crate.GetObject().Position().y, before.y) << "it falls on where it was";
}

// A kinematic body ignores forces, so the impulse counts only if the switch to dynamic takes
// effect at once and not at the next step.
TEST_F(Bodies, KinematicToDynamicThenImpulse) {
  engine::Rigidbody& building = Crate(20);
  building.SetKinematic(true);
  Log(building.GetObject(), "building");
  RunSeconds(world, 0.5);
  EXPECT_NEAR(building.GetObject().Position().y, 0.5f, 1e-5f) << "a kinematic body stays put";

  building.SetKinematic(false);
  building.AddForce({0, 200, 0}, engine::ForceMode::Impulse);  // in the same frame, as the game does
  // At 10 m/s the rise takes about 1.02 s, so one second sees nearly all of the 5.1 m above the
  // start at 0.5.
  EXPECT_GT(Peak(building.GetObject(), 1.0), 4.0f);
  RunSeconds(world, 2);
  EXPECT_NEAR(building.GetObject().Position().y, 0.5f, 0.05f);
}

// A building that breaks after a push of more than 0.2 s: made dynamic and knocked upward in
// every frame for as long as the contact lasts. The lift ends the contact within a few frames.
class BreakAfterPush : public engine::Behaviour {
 public:
  // Read by the test afterwards. Enters and exits count the animal alone, so contacts with the
  // ground do not disturb them.
  int impulses = 0, enters = 0, exits = 0;
  void OnCollisionEnter(const engine::Collision& collision) override {
    if (collision.GetObject().Name() == "Animal") touching = true, ++enters;
  }
  void OnCollisionExit(const engine::Collision& collision) override {
    // The time is reset on exit, so a new contact has to last more than 0.2 s by itself; short
    // touches do not add up.
    if (collision.GetObject().Name() == "Animal") touching = false, pushed = 0, ++exits;
  }
  void Update() override {
    // The second half runs only while touching, so time is added during a contact and not between
    // contacts. Once past 0.2 it stays past, and each further frame of the contact gives another
    // impulse.
    if (!touching || (pushed += GetWorld().GetTime().scaledDeltaTime) <= 0.2f) return;
    auto* body = GetObject().GetComponent<engine::Rigidbody>();
    // Has to come before AddForce, because a body that is still kinematic ignores the force.
    body->SetKinematic(false);
    body->AddForce({0, 200, 0}, engine::ForceMode::Impulse);
    ++impulses;
  }

 private:
  bool touching = false;
  float pushed = 0;
};

// The animal is a collider without a body, moved by its object. The building has to notice the
// push, turn dynamic and leave the contact by its own impulses.
TEST_F(Bodies, PushedBuildingIsKnockedOffTheAnimal) {
  engine::Rigidbody& building = Crate(20, {0, 1, 0});
  building.GetObject().GetComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
  building.SetKinematic(true);
  auto& breaker = building.GetObject().AddComponent<BreakAfterPush>();
  engine::Object& animal = Make("Animal", {-3, 1, 0});
  animal.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);

  Walk(animal, {3, 0, 0}, 0.6);  // to x = -1.2: 0.3 into the building's face at -1.0
  // Contact begins at x = -1.5, about 0.1 s before the walk ends. The 0.2 s therefore run out
  // while the animal is standing still, which shows that the contact lasts without movement.
  Walk(animal, {0, 0, 0}, 1.0);

  EXPECT_EQ(breaker.enters, 1);
  EXPECT_EQ(breaker.exits, 1);
  // Each frame's impulse adds 10 m/s; clearing the 2 m tall animal takes a handful of them.
  EXPECT_GE(breaker.impulses, 1);
  EXPECT_LE(breaker.impulses, 8) << "the contact ends once the building is lifted clear";
  // It is still in the air at the end and has not come down on the animal again, which would have
  // counted as a second enter.
  EXPECT_GT(building.GetObject().Position().y, 3.0f);
}

// Exact comparisons: neither gravity nor the impulse may shift the body at all, and a position set
// on the object must not be pulled back by the simulation.
TEST_F(Bodies, KinematicBodyIgnoresForcesAndFollowsItsObject) {
  engine::Rigidbody& body = Crate(5, {0, 3, 0});
  body.SetKinematic(true);
  body.AddForce({0, 500, 0}, engine::ForceMode::Impulse);
  RunFrames(world, 10);
  EXPECT_EQ(body.GetObject().Position(), glm::vec3(0, 3, 0));
  body.GetObject().SetPosition({1, 3, 0});
  RunFrames(world, 1);
  EXPECT_EQ(body.GetObject().Position(), glm::vec3(1, 3, 0));
}

// Locked axes stay where they are under an impulse; free ones move.
struct LockCase {
  const char* name;
  engine::RigidbodyConstraints locks;
  // The axes expected to move, the opposite of the locked ones.
  glm::bvec3 moves;
};

class Locks : public Bodies, public ::testing::WithParamInterface<LockCase> {};

// Without gravity the impulse is all that acts on Y. 3 N*s on 1 kg gives 3 m/s, about 3 m in the
// second that follows, so a free axis must pass 2.5.
TEST_P(Locks, KeepLockedAxesInPlace) {
  engine::Rigidbody& body = Crate(1, {0, 5, 0});
  body.SetUseGravity(false);
  body.SetConstraints(GetParam().locks);
  body.AddForce({3, 3, 3}, engine::ForceMode::Impulse);
  RunSeconds(world, 1);

  const glm::vec3 moved = body.GetObject().Position() - glm::vec3(0, 5, 0);
  for (int axis = 0; axis < 3; ++axis) {
    if (GetParam().moves[axis]) {
      EXPECT_GT(moved[axis], 2.5f) << "axis " << axis;
    } else {
      EXPECT_NEAR(moved[axis], 0, 1e-4f) << "axis " << axis;
    }
  }
}

using C = engine::RigidbodyConstraints;
INSTANTIATE_TEST_SUITE_P(
    Cases, Locks,
    ::testing::Values(LockCase{"None", C::None, {true, true, true}},
                      LockCase{"All", C::FreezePositionAll, {false, false, false}},
                      LockCase{"XZ", C::FreezePositionX | C::FreezePositionZ, {false, true, false}},
                      LockCase{"Y", C::FreezePositionY, {true, false, true}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Bodies, LockingAllPositionsAtRunTimeStopsAFall) {
  engine::Rigidbody& body = Crate(1, {0, 10, 0});
  RunSeconds(world, 0.3);
  body.SetConstraints(C::FreezePositionAll);
  // One frame runs under the new constraint before the place is noted; from then on the body may
  // not move at all.
  RunFrames(world, 1);
  const glm::vec3 held = body.GetObject().Position();
  RunSeconds(world, 1);
  EXPECT_EQ(body.GetObject().Position(), held);
}

// The platform has a collider but no Rigidbody, so its speed can only come from its object being
// moved. Friction needs that speed to carry the crate, and it has to vanish again when the
// platform stops, or the crate would go on being dragged.
TEST_F(Bodies, KinematicPlatformCarriesACrateAndStopsWithIt) {
  engine::Object& platform = Make("Platform", {0, 1, 0});
  platform.AddComponent<engine::BoxCollider>(glm::vec3(6, 1, 6));
  engine::Rigidbody& crate = Crate(1, {0, 2, 0});
  RunSeconds(world, 0.5);

  Walk(platform, {1, 0, 0}, 1.0);
  EXPECT_GT(crate.GetObject().Position().x, 0.5f) << "carried along by friction";
  Walk(platform, {0, 0, 0}, 1.0);
  EXPECT_NEAR(glm::length(crate.Velocity()), 0, 0.05f) << "a platform at rest drags nothing";
}

// The cart has no collider of its own. The wheel hangs 0.5 below it and has a radius of 0.5, so a
// cart that rests on its wheel is at y = 1.
TEST_F(Bodies, BodyAddedLaterTakesTheCollidersBelowIt) {
  engine::Object& cart = Make("Cart", {0, 3, 0});
  Make("Wheel", {0, 2.5f, 0}, &cart).AddComponent<engine::SphereCollider>(0.5f);
  RunSeconds(world, 0.5);
  EXPECT_EQ(cart.Position().y, 3.0f) << "colliders alone stay where they are";

  auto& body = cart.AddComponent<engine::Rigidbody>();
  RunSeconds(world, 2);
  EXPECT_NEAR(cart.Position().y, 1.0f, 0.03f) << "the wheel, now the body's, lands on the ground";

  // With the body disabled the wheel is a mere collider again. The cart is lifted back to 3 so
  // that any fall would show.
  body.SetEnabled(false);
  cart.SetPosition({0, 3, 0});
  RunSeconds(world, 0.5);
  EXPECT_EQ(cart.Position().y, 3.0f);
}

// A body with no colliders touches nothing wherever it goes; once it gets one, it collides from
// where it got to, not from where it started.
TEST_F(Bodies, BodyThatMovedWithoutCollidersCollidesFromWhereItIs) {
  engine::Object& cart = Make("Cart", {0, 8, 0});
  auto& body = cart.AddComponent<engine::Rigidbody>();
  body.SetKinematic(true);
  Walk(cart, {10, 0, 0}, 1.0);
  body.SetKinematic(false);
  // Half a second of free fall is about 1.2 m, from 8 to roughly 6.8, hence the bound of 7.
  RunSeconds(world, 0.5);  // falls freely: nothing below it to hit yet
  EXPECT_LT(cart.Position().y, 7.0f);

  // The wheel is placed relative to where the cart is now, which gives the same offset of 0.5 and
  // so the same resting height of 1 as in the test before.
  Make("Wheel", cart.Position() - glm::vec3(0, 0.5f, 0), &cart).AddComponent<engine::SphereCollider>(0.5f);
  RunSeconds(world, 3);
  EXPECT_NEAR(cart.Position().y, 1.0f, 0.03f) << "the wheel lands on the ground";
  EXPECT_NEAR(cart.Position().x, 10.0f, 0.05f);
}

// A position set from outside has to replace the simulated one. The height stays 0.5, so the crate
// arrives resting and should neither drop nor slide back.
TEST_F(Bodies, TeleportingADynamicBodyMovesIt) {
  engine::Rigidbody& body = Crate(1, {0, 0.5f, 0});
  RunSeconds(world, 0.5);
  body.GetObject().SetPosition({5, 0.5f, 5});
  RunSeconds(world, 0.5);
  EXPECT_NEAR(glm::length(body.GetObject().Position() - glm::vec3(5, 0.5f, 5)), 0, 0.02f);
}

// The fall of 2.5 m takes about 0.7 s, which leaves more than a second of rest. A contact that
// flickered in that time would add exits and further enters.
TEST_F(Bodies, DynamicBodyLandingReportsACollision) {
  engine::Rigidbody& crate = Crate(1, {0, 3, 0});
  Log(crate.GetObject(), "crate");
  RunSeconds(world, 2);
  EXPECT_EQ(Count(journal, "crate.enter:Ground"), 1);
  EXPECT_EQ(Count(journal, "crate.exit:Ground"), 0) << "resting is one long contact";
}

// Eight calls are refused, each with one warning and no change to the old value. The hook stays in
// place while the world runs, so a warning raised by the simulation itself would make a ninth.
TEST_F(Bodies, SettingsThatAreNotNumbersAreRefusedWithAWarning) {
  std::vector<std::string> warnings;
  const LogHook hook{[&](engine::log::Level, std::string_view subsystem, std::string_view) {
    warnings.emplace_back(subsystem);
  }};
  const float nan = std::nanf("");
  engine::Rigidbody& body = Crate(2, {0, 5, 0});
  auto& box = *body.GetObject().GetComponent<engine::BoxCollider>();
  body.SetMass(-1);
  body.SetMass(nan);
  body.SetDrag(-3);
  body.AddForce({nan, 0, 0}, engine::ForceMode::Impulse);
  body.SetVelocity({0, INFINITY, 0});
  box.SetSize({1, nan, 1});
  box.SetCentre({INFINITY, 0, 0});
  physics.SetGravity({0, nan, 0});
  RunSeconds(world, 0.5);

  EXPECT_EQ(warnings, std::vector<std::string>(8, "PHYSICS"));
  EXPECT_EQ(body.Mass(), 2.0f);
  EXPECT_EQ(box.Size(), glm::vec3(1));
  EXPECT_LT(body.GetObject().Position().y, 5.0f) << "it still falls, as before";
  // Minus infinity would also pass the check that the crate has fallen.
  EXPECT_TRUE(std::isfinite(body.GetObject().Position().y));
}

// Turned upward, gravity lifts the crate by about 4.9 m in one second, from 5 to nearly 10.
TEST_F(Bodies, GravityIsSettable) {
  EXPECT_EQ(physics.Gravity(), glm::vec3(0, -9.81f, 0));
  engine::Rigidbody& body = Crate(1, {0, 5, 0});
  physics.SetGravity({0, 9.81f, 0});
  RunSeconds(world, 1);
  EXPECT_GT(body.GetObject().Position().y, 8.0f);
}

// Each kind of input, given once to a floating 2 kg body (before its first step or later on), is
// taken by one step only: the velocity it gives stays, and the frames after add nothing.
struct InputCase {
  const char* name;
  std::function<void(engine::Rigidbody&)> give;
  glm::vec3 linear;  // the velocities the step leaves
  glm::vec3 angular{0};
};

class OneInput : public Bodies, public ::testing::WithParamInterface<std::tuple<InputCase, bool>> {};

// Gravity and angular drag are off, so a later change of velocity could only come from the input
// being taken again. 120 N on 2 kg for 1/60 s gives 1 m/s and an impulse of 4 gives 2 m/s, while
// Acceleration and VelocityChange leave the mass out.
TEST_P(OneInput, IsTakenByOneStep) {
  const auto& [input, beforeFirstStep] = GetParam();
  engine::Rigidbody& body = Crate(2, {0, 10, 0});
  body.SetUseGravity(false);
  body.SetAngularDrag(0);
  // In the other half of the cases the body has not been stepped yet when the input arrives, and
  // the input must not be lost.
  if (!beforeFirstStep) RunFrames(world, 3);
  input.give(body);
  RunFrames(world, 1);
  const glm::vec3 linear = body.Velocity();
  const glm::vec3 angular = body.AngularVelocity();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(linear[axis], input.linear[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(angular[axis], input.angular[axis], 1e-4f) << "axis " << axis;
  }
  RunFrames(world, 10);  // a spin drifts by rounding alone; a second taking would add as much again
  EXPECT_NEAR(glm::length(body.Velocity() - linear), 0, 1e-4f) << "nothing more was given";
  EXPECT_NEAR(glm::length(body.AngularVelocity() - angular), 0, 1e-4f);
}

using Mode = engine::ForceMode;
// clang-format off
const InputCase kInputs[] = {
    // name             given                                                         velocities after
    {"Force",           [](auto& b) { b.AddForce({120, 0, 0}, Mode::Force); },        {60 * kStep, 0, 0}},
    {"Acceleration",    [](auto& b) { b.AddForce({0, 0, 60}, Mode::Acceleration); },  {0, 0, 60 * kStep}},
    {"Impulse",         [](auto& b) { b.AddForce({0, 0, 4}, Mode::Impulse); },        {0, 0, 2}},
    {"VelocityChange",  [](auto& b) { b.AddForce({1, 0, 0}, Mode::VelocityChange); }, {1, 0, 0}},
    {"Velocity",        [](auto& b) { b.SetVelocity({0, 0, -3}); },                   {0, 0, -3}},
    {"AngularVelocity", [](auto& b) { b.SetAngularVelocity({0, 2, 0}); },             {}, {0, 2, 0}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Kinds, OneInput, ::testing::Combine(::testing::ValuesIn(kInputs), ::testing::Bool()),
                         [](const auto& p) {
                           // Each input runs at both moments, so the name needs both parts to be
                           // unique, as in "ForceLater".
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) ? "BeforeItsFirstStep" : "Later");
                         });

}  // namespace
}  // namespace test
