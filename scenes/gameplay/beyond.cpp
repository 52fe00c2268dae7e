// The world past a map's wall or hedge, seen but never reached: a band of fields with hedgerows
// and clumps of trees, and on the horizon the city's towers or the village's hills. A few dozen
// large, plain meshes that cast no shadow, placed from a seeded generator so every run sees the
// same land; the fog swallows their far side.
#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/scene_render.h"
#include "scenes/gameplay/detail.h"

namespace scenes::gameplay_scene {
namespace {

using engine::render::MeshId;

// A 32-bit xorshift generator. Each draw moves the state on, so adding, removing or reordering a
// draw changes everything placed after it.
class Random {
 public:
  // Xorshift never leaves a state of zero, so the lowest bit is forced on; seeds 4 and 5 therefore
  // give the same sequence.
  explicit Random(std::uint32_t seed) : state(seed | 1u) {}
  float Between(float low, float high) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The upper 24 bits scaled by 1 / 2^24 give a fraction from 0 to just under 1; for Between(30,
    // 42) a fraction of 0.5 gives 36.
    return low + (high - low) * static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
  }
  template <class T, std::size_t N>
  const T& Pick(const std::array<T, N>& from) {
    // The cast drops the fraction, so 2.7 out of three entries picks index 2; the remainder guards
    // the index should a draw ever equal N.
    return from[static_cast<std::size_t>(Between(0, static_cast<float>(N))) % N];
  }

 private:
  std::uint32_t state;
};

constexpr std::array<glm::vec3, 5> kCrops = {{{0.78f, 0.7f, 0.36f},
                                              {0.5f, 0.62f, 0.3f},
                                              {0.56f, 0.44f, 0.28f},
                                              {0.66f, 0.72f, 0.34f},
                                              {0.36f, 0.52f, 0.26f}}};
constexpr std::array<glm::vec3, 3> kLeaves = {
    {{0.2f, 0.4f, 0.2f}, {0.26f, 0.46f, 0.22f}, {0.18f, 0.36f, 0.24f}}};
constexpr std::array<glm::vec3, 4> kConcrete = {
    {{0.42f, 0.47f, 0.56f}, {0.52f, 0.54f, 0.58f}, {0.38f, 0.42f, 0.5f}, {0.58f, 0.55f, 0.5f}}};
constexpr std::array<glm::vec3, 3> kHills = {
    {{0.36f, 0.52f, 0.3f}, {0.4f, 0.56f, 0.32f}, {0.32f, 0.48f, 0.3f}}};

engine::Object& Piece(engine::World& world, engine::Object& parent, MeshId mesh, glm::vec3 at, glm::vec3 size,
                      glm::vec3 colour, float yawDegrees = 0) {
  engine::Object& piece = world.CreateObject("Far", &parent);
  piece.SetLocalPosition(at);
  piece.SetLocalScale(size);
  if (yawDegrees != 0) piece.SetLocalRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
  auto& renderer = piece.AddComponent<engine::MeshRenderer>(mesh, colour);
  renderer.castsShadow = false;
  renderer.contactShadow = false;
  return piece;
}

// A point `out` units past the walkable rectangle's edge, `along` (0..1) round its perimeter.
glm::vec3 AroundEdge(const Area& walkable, float along, float out) {
  const float width = walkable.x1 - walkable.x0, depth = walkable.z1 - walkable.z0;
  // Measures a distance along the perimeter from corner (x0, z0), then takes off one side at a
  // time until it falls on one. With the City's 240 by 240 area, 0.3 gives 288; less the first
  // side that is 48, so the point is (120 + out, 0, -72).
  float at = std::fmod(along, 1.0f) * 2 * (width + depth);
  if (at < width) return {walkable.x0 + at, 0, walkable.z0 - out};
  at -= width;
  if (at < depth) return {walkable.x1 + out, 0, walkable.z0 + at};
  at -= depth;
  if (at < width) return {walkable.x1 - at, 0, walkable.z1 + out};
  at -= width;
  return {walkable.x0 - out, 0, walkable.z1 - at};
}

// The yaw that turns a piece's length along the edge at `along`.
float EdgeYaw(const Area& walkable, float along) {
  const float width = walkable.x1 - walkable.x0, depth = walkable.z1 - walkable.z0;
  // Has to measure the perimeter as AroundEdge does, so that one `along` means the same side in
  // both: the first and third stretches give 90, the second and fourth 0.
  const float at = std::fmod(along, 1.0f) * 2 * (width + depth);
  return (at < width || (at >= width + depth && at < 2 * width + depth)) ? 90.0f : 0.0f;
}

void AddFields(engine::World& world, engine::Object& far, const Area& walkable, Random& random) {
  // Hedgerows mark the fields out; only every third field is sown in a colour of its own, since a
  // patch over the ground is drawn twice.
  constexpr int kFields = 12;
  for (int field = 0; field < kFields; ++field) {
    // Each field has its own twelfth of the perimeter and shifts only 0.1 to 0.4 within it, so
    // neighbours stay at least 0.7 of a slot apart: 56 units round the City.
    const float along = (static_cast<float>(field) + random.Between(0.1f, 0.4f)) / kFields;
    const float yaw = EdgeYaw(walkable, along);
    // The patch is lifted 0.02 because at the ground plane's own height the two surfaces would
    // flicker.
    if (field % 3 == 0)
      Piece(world, far, MeshId::Plane,
            AroundEdge(walkable, along, random.Between(26, 46)) + glm::vec3(0, 0.02f, 0),
            {random.Between(30, 42), 1, random.Between(18, 26)}, random.Pick(kCrops), yaw);
    Piece(world, far, MeshId::Box, AroundEdge(walkable, along, 64) + glm::vec3(0, 1.2f, 0),
          {random.Between(30, 46), 2.4f, 2.2f}, random.Pick(kLeaves), yaw);
  }
}

void AddTrees(engine::World& world, engine::Object& far, const Area& walkable, Random& random, int clumps) {
  for (int clump = 0; clump < clumps; ++clump) {
    const float along = random.Between(0, 1);
    const glm::vec3 centre = AroundEdge(walkable, along, random.Between(30, 75));
    for (int tree = 0; tree < 3; ++tree) {
      // Trees scatter up to 7 units each way from the clump's centre, so the nearest stand 23 past
      // the walkable edge, outside the wall or hedge BuildGround puts 4 to 6 past it.
      const glm::vec3 at = centre + glm::vec3(random.Between(-7, 7), 0, random.Between(-7, 7));
      const float height = random.Between(8, 15);
      if (random.Between(0, 1) < 0.5f) {
        Piece(world, far, MeshId::Cone, at + glm::vec3(0, height / 2, 0),
              {height * 0.45f, height, height * 0.45f}, random.Pick(kLeaves));
      } else {
        Piece(world, far, MeshId::Sphere, at + glm::vec3(0, height * 0.55f, 0),
              {height * 0.6f, height * 0.7f, height * 0.6f}, random.Pick(kLeaves));
      }
    }
  }
}

void AddSkyline(engine::World& world, engine::Object& far, const Area& walkable, Random& random) {
  constexpr int kTowers = 32;
  for (int tower = 0; tower < kTowers; ++tower) {
    const float along = (static_cast<float>(tower) + random.Between(0, 0.6f)) / kTowers;
    // Starts beyond the trees, which stand at most 82 out, and ends at 175, just inside the City's
    // ground, which stops 180 past the walkable edge.
    const glm::vec3 at = AroundEdge(walkable, along, random.Between(105, 175));
    const float height = random.Between(22, 70);
    const glm::vec3 size{random.Between(12, 24), height, random.Between(12, 24)};
    Piece(world, far, MeshId::Box, at + glm::vec3(0, height / 2, 0), size, random.Pick(kConcrete),
          random.Between(-20, 20));
  }
}

void AddHills(engine::World& world, engine::Object& far, const Area& walkable, Random& random) {
  constexpr int kRange = 8;
  for (int hill = 0; hill < kRange; ++hill) {
    const float along = (static_cast<float>(hill) + random.Between(0, 0.5f)) / kRange;
    const glm::vec3 at = AroundEdge(walkable, along, random.Between(120, 150));
    // Unlike the towers, a hill is centred at ground height, so only its upper half rises above
    // it: a height of 40 shows as a dome 20 high.
    Piece(world, far, MeshId::Sphere, at,
          {random.Between(90, 150), random.Between(28, 56), random.Between(70, 110)}, random.Pick(kHills),
          random.Between(0, 90));
  }
}

}  // namespace

void BuildBeyond(Site& site, engine::Object& root, state::Map map) {
  const Area& walkable = Layout(map).scenery.walkable;
  engine::Object& far = site.world.CreateObject("Beyond", &root);
  // One generator runs through all the builders below, so their order is part of the result;
  // different seeds keep the two maps from sharing one sequence.
  Random random(map == state::Map::City ? 5 : 9);
  AddFields(site.world, far, walkable, random);
  if (map == state::Map::City) {
    AddTrees(site.world, far, walkable, random, 12);
    AddSkyline(site.world, far, walkable, random);
  } else {
    AddTrees(site.world, far, walkable, random, 12);
    AddHills(site.world, far, walkable, random);
  }
}

}  // namespace scenes::gameplay_scene
