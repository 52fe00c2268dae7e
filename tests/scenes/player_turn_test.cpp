// The kit's player animal under the keyboard: how long a full turn takes and how soon a key shows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "scenes/kit/player.h"

namespace {

// Builds one tiger in a bare world, holds the right key and adds up the heading change of each
// frame until it reaches 360 degrees. The same loop gives the frame the turn starts in and the
// time a full circle takes.
constexpr float kStep = 1.0f / 60;

float HeadingDegrees(const engine::Object& animal) {
  const glm::vec3 f = animal.Forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(KitPlayer, TurnsAFullCircleInAboutASecondAndAHalfAndAnswersAtOnce) {
  engine::World world;
  auto& input = world.AddSystem(std::make_unique<engine::Input>());
  engine::Object* animal = nullptr;
  {
    engine::World::BuildScope scope(world);
    animal = &scenes::kit::BuildPlayer(world, state::AnimalKind::Tiger, 0);
  }
  world.Frame(kStep);
  input.KeyDown(engine::Key::Right);
  float previous = HeadingDegrees(*animal);
  float turned = 0;
  int frames = 0;
  int firstTurning = -1;
  while (turned < 360 && frames < 600) {
    world.Frame(kStep);
    ++frames;
    const float now = HeadingDegrees(*animal);
    // The remainder folds each difference into -180 to 180, so crossing the atan2 seam from 179 to
    // -177 adds 4 degrees instead of -356.
    turned += std::remainder(now - previous, 360.0f);
    previous = now;
    if (firstTurning < 0 && turned > 0) firstTurning = frames;
  }
  EXPECT_EQ(firstTurning, 1) << "the key shows in the frame it is first seen";
  EXPECT_NEAR(frames * kStep, 1.5f, 0.05f) << "a full turn";
}

}  // namespace
