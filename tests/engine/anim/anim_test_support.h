// A world with the animation system, and pose lookups by clip name.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/anim/anim.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/recorder.h"

namespace test {

struct AnimWorld : ::testing::Test {
  AnimWorld() { world.AddSystem(std::make_unique<engine::AnimationSystem>()); }
  void Run(int frames) { RunFrames(world, frames); }
  engine::World world;
};

// The pose entry of `clip`, or nothing when the clip is not in the pose.
inline std::optional<engine::ClipPose> Entry(std::span<const engine::ClipPose> pose, std::string_view clip) {
  for (const auto& entry : pose) {
    if (entry.clip == clip) return entry;
  }
  return std::nullopt;
}

inline float WeightOf(std::span<const engine::ClipPose> pose, std::string_view clip) {
  auto entry = Entry(pose, clip);
  return entry ? entry->weight : 0.0f;
}

// Frames of kStep that make up `seconds`.
inline int FramesFor(float seconds) { return static_cast<int>(seconds / kStep + 0.5f); }

}  // namespace test
