/*
 * Turns a running level into a small value that two runs can compare, and words the mismatch when
 * they differ. PlacesDigest carries one path string and one digest through the recursive Walk, so
 * the order of roots and children is part of the result. ReadWorldState joins that digest with the
 * clock, the cross-scene values and the coins; DescribeDifference then compares two such states
 * field by field.
 */
#include "replay/world_hash.h"

#include <cstdio>
#include <sstream>

#include "engine/physics/physics.h"
#include "state/coins.h"
#include "state/progress.h"

namespace replay {
namespace {

// `path` holds the parent's path; it grows by this object's name and is cut back on the way out,
// so the walk makes no text per object.
void Walk(const engine::Object& object, std::string& path, engine::Digest& digest, std::string* lines) {
  const std::size_t parentLength = path.size();
  path += '/';
  path += object.Name();
  // Each child cuts the path back before it returns, so below this line it names this object
  // again. Objects without a collider or body still lend their names to the paths beneath them.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), path, digest, lines);
  if (object.GetComponent<engine::Collider>() || object.GetComponent<engine::Rigidbody>()) {
    const glm::vec3 position = object.Position();
    const glm::quat rotation = object.Rotation();
    digest.Add(path);
    digest.AddBits(object.ActiveSelf());
    digest.AddBits(position);
    digest.AddBits(rotation);
    if (lines) {
      // Nine significant digits tell two unequal floats apart, and seven numbers of up to 15
      // characters fit the buffer.
      char place[160];
      std::snprintf(place, sizeof place, " %d (%.9g %.9g %.9g) (%.9g %.9g %.9g %.9g)\n", object.ActiveSelf(),
                    position.x, position.y, position.z, rotation.w, rotation.x, rotation.y, rotation.z);
      *lines += path + place;
    }
  }
  path.resize(parentLength);
}

}  // namespace

engine::Digest PlacesDigest(const engine::World& world, std::string* lines) {
  engine::Digest digest;
  std::string path;
  path.reserve(256);
  for (const auto& root : world.Roots()) Walk(*root, path, digest, lines);
  return digest;
}

WorldState ReadWorldState(const engine::World& world, const engine::prefs::PreferenceStore& prefs) {
  WorldState state;
  state.places = PlacesDigest(world).Value();
  state.gameTime = world.GetTime().gameTime;
  state.outcome = state::CrossScene::gameOver;
  state.propsScore = state::CrossScene::propsScore;
  state.currentScore = state::CrossScene::currentScore;
  state.coins = state::Coins(prefs);
  return state;
}

std::string DescribeDifference(const WorldState& recorded, const WorldState& now) {
  std::ostringstream text;
  // Seventeen digits keep unequal doubles from printing alike; at the default six, 12.34561 and
  // 12.34562 would both read 12.3456.
  text.precision(17);
  const auto differs = [&](const char* what, auto then, auto played) {
    if (then == played) return;
    text << (text.tellp() > 0 ? "; " : "") << what << ": " << then << " then, " << played << " now";
  };
  if (recorded.places != now.places) {
    // Hex stays set on the stream until std::dec; without the reset 500 coins would read 1f4.
    text << "the places of the objects the physics knows (digest " << std::hex << recorded.places << " then, "
         << now.places << " now)" << std::dec;
  }
  differs("the game time", recorded.gameTime, now.gameTime);
  differs("the outcome code", recorded.outcome, now.outcome);
  differs("the props score", recorded.propsScore, now.propsScore);
  differs("the prey score", recorded.currentScore, now.currentScore);
  differs("the coins", recorded.coins, now.coins);
  return text.str();
}

}  // namespace replay
