// replay/world_hash: the state of a level that a replay checks, and the digest of the world's
// places it is built on.
//
// Contract
// - PlacesDigest walks every root in order, each object's children before the object itself, and
//   digests the path, active flag and exact world place (position and rotation bits) of every
//   object the physics knows (a collider or a rigid body). Looks and poses are left out, so a
//   change to how an animal looks moves nothing here. `lines`, when given, gets one line per
//   object ("path active (x y z) (w x y z)") to compare two worlds by eye.
// - ReadWorldState adds the game time, the level's outcome code, both scores and the coins.
// - Cost: one walk of the scene (tens of microseconds for the busiest level); read once a second.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/digest.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"

namespace replay {

struct WorldState {
  std::uint64_t places = 0;  // PlacesDigest's value
  double gameTime = 0;
  int outcome = 0;       // state::CrossScene::gameOver
  int propsScore = 0;    // state::CrossScene::propsScore
  int currentScore = 0;  // state::CrossScene::currentScore
  int coins = 0;

  bool operator==(const WorldState&) const = default;
};

engine::Digest PlacesDigest(const engine::World& world, std::string* lines = nullptr);
WorldState ReadWorldState(const engine::World& world, const engine::prefs::PreferenceStore& prefs);
// What differs between the recorded state and the one played now, in words ("the coins: 500 then,
// 520 now"); empty when they are equal.
std::string DescribeDifference(const WorldState& recorded, const WorldState& now);

}  // namespace replay
