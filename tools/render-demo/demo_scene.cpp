/*
 * Builds the town as a flat list of draw items, each a mesh with a matrix, a colour and a shadow
 * flag. BuildTown empties the frame, then passes it with one random generator through the steps
 * for ground, buildings and square, which append through Add and get their matrices from Place.
 * The generator restarts from the same seed on each call and its draws are used in order, so
 * another building count also changes the coats of the figures placed afterwards.
 */
#include "demo_scene.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

namespace demo {
namespace {

using engine::render::DrawItem;
using engine::render::Frame;
using engine::render::MeshId;

// A small deterministic generator, so every run (and every screenshot) shows the same town.
class Random {
 public:
  float Next() {
    // The sequence relies on unsigned overflow wrapping. The top 24 bits fit a float exactly, so
    // the result can be 0 but stays below 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float low, float high) { return low + (high - low) * Next(); }

 private:
  std::uint32_t state = 12345u;
};

constexpr std::array<glm::vec3, 8> kWalls{{{0.93f, 0.86f, 0.74f},
                                           {0.85f, 0.55f, 0.45f},
                                           {0.70f, 0.78f, 0.86f},
                                           {0.95f, 0.93f, 0.88f},
                                           {0.80f, 0.72f, 0.58f},
                                           {0.62f, 0.66f, 0.72f},
                                           {0.90f, 0.78f, 0.52f},
                                           {0.74f, 0.60f, 0.70f}}};

glm::mat4 Place(glm::vec3 position, glm::vec3 scale, float yaw = 0) {
  glm::mat4 m = glm::translate(glm::mat4(1), position);
  // Each call multiplies on the right, so a vertex is scaled first, then turned by yaw (radians),
  // then moved.
  m = glm::rotate(m, yaw, glm::vec3(0, 1, 0));
  return glm::scale(m, scale);
}

void Add(Frame& frame, MeshId mesh, glm::mat4 model, glm::vec3 colour, bool castsShadow = true) {
  frame.items.push_back({model, glm::vec4(colour, 1), mesh, castsShadow});
}

void AddGround(Frame& frame) {
  Add(frame, MeshId::Plane, Place({0, 0, 0}, {600, 1, 600}), {0.45f, 0.62f, 0.34f}, false);
  // Streets between the 24-unit blocks, raised slabs so they read against the grass; the two
  // directions at different heights so their crossings do not fight in the depth buffer.
  for (int i = -6; i < 6; ++i) {
    const float at = static_cast<float>(i) * 24.0f + 12.0f;
    Add(frame, MeshId::Box, Place({at, 0.03f, 0}, {6, 0.06f, 288}), {0.42f, 0.42f, 0.45f}, false);
    Add(frame, MeshId::Box, Place({0, 0.06f, at}, {288, 0.12f, 6}), {0.40f, 0.40f, 0.43f}, false);
  }
}

// Ring r has 8r blocks, so 32r buildings: of 200, rings 1 to 3 take 192 and ring 4 the last 8.
// Every loop tests the count, so filling can stop in mid-block.
void AddBuildings(Frame& frame, Random& random, int count) {
  // Four lots per block, ring after ring of blocks around the square (block 0, 0).
  int placed = 0;
  for (int ring = 1; placed < count; ++ring) {
    for (int bx = -ring; bx <= ring && placed < count; ++bx) {
      for (int bz = -ring; bz <= ring && placed < count; ++bz) {
        // Keeps just the rim, since earlier rings filled the blocks inside it.
        if (std::max(std::abs(bx), std::abs(bz)) != ring) continue;
        for (int lot = 0; lot < 4 && placed < count; ++lot, ++placed) {
          // Bits 0 and 1 of lot pick the side in x and z. A wall reaches at most 4.5 + 4 = 8.5
          // from the block centre, short of the street edge at 9.
          const float x = static_cast<float>(bx) * 24 + ((lot & 1) ? 4.5f : -4.5f);
          const float z = static_cast<float>(bz) * 24 + ((lot & 2) ? 4.5f : -4.5f);
          const float height = random.Range(3, 13) * (ring <= 2 ? 1.0f : 0.7f);
          const glm::vec3 size{random.Range(5, 8), height, random.Range(5, 8)};
          // A draw of 0.6 gives 4.8, so index 4.
          const glm::vec3 wall =
              kWalls[static_cast<std::size_t>(random.Next() * kWalls.size()) % kWalls.size()];
          Add(frame, MeshId::Box, Place({x, height * 0.5f, z}, size), wall);
        }
      }
    }
  }
}

void AddTree(Frame& frame, glm::vec3 at, float size) {
  Add(frame, MeshId::Cylinder, Place(at + glm::vec3(0, size * 0.5f, 0), {size * 0.25f, size, size * 0.25f}),
      {0.45f, 0.32f, 0.22f});
  Add(frame, MeshId::Sphere, Place(at + glm::vec3(0, size * 1.4f, 0), glm::vec3(size * 1.3f)),
      {0.27f, 0.55f, 0.25f});
}

void AddTower(Frame& frame, glm::vec3 at, glm::vec3 colour) {
  Add(frame, MeshId::Cylinder, Place(at + glm::vec3(0, 3, 0), {3, 6, 3}), {0.92f, 0.90f, 0.85f});
  Add(frame, MeshId::Cone, Place(at + glm::vec3(0, 7.5f, 0), {3.8f, 3, 3.8f}), colour);
}

void AddSquare(Frame& frame, Random& random) {
  AddTower(frame, {9, 0, 0}, {0.85f, 0.12f, 0.10f});  // +X: red
  AddTower(frame, {0, 0, 9}, {0.15f, 0.30f, 0.85f});  // +Z: blue
  Add(frame, MeshId::Cylinder, Place({0, 0.3f, 0}, {6, 0.6f, 6}), {0.75f, 0.75f, 0.78f});
  Add(frame, MeshId::Sphere, Place({0, 1.6f, 0}, glm::vec3(2)), {0.95f, 0.80f, 0.25f});
  for (int i = 0; i < 12; ++i) {
    // About pi / 6, so twelve figures close the circle in steps of 30 degrees.
    const float angle = static_cast<float>(i) * 0.5236f;
    const glm::vec3 at{std::cos(angle) * 6.0f, 0, std::sin(angle) * 6.0f};
    const glm::vec3 coat{random.Range(0.2f, 0.9f), random.Range(0.2f, 0.9f), random.Range(0.2f, 0.9f)};
    Add(frame, MeshId::Capsule, Place(at + glm::vec3(0, 0.9f, 0), glm::vec3(0.6f, 0.45f, 0.6f)), coat);
  }
  // Two rows of five, on the -Z and -X sides, which leaves +X and +Z to the towers.
  for (int i = -4; i <= 4; i += 2) {
    AddTree(frame, {static_cast<float>(i) * 2.2f, 0, -8.5f}, 1.2f);
    AddTree(frame, {-8.5f, 0, static_cast<float>(i) * 2.2f}, 1.2f);
  }
}

}  // namespace

void BuildTown(Frame& frame, int buildings) {
  Random random;
  frame.items.clear();
  AddGround(frame);
  AddBuildings(frame, random, buildings);
  AddSquare(frame, random);
  frame.camera = OrbitCamera(0, 0.45f, 42);
}

engine::render::Camera OrbitCamera(float yaw, float pitch, float distance) {
  // Unit length, so the eye lies exactly `distance` from the target. Yaw 0, pitch 0.45 and
  // distance 42 put it near (0, 20.3, -31.8), above the square and looking down.
  const glm::vec3 forward{std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
  const glm::vec3 target{0, 2, 6};
  return engine::render::LookAt(target - forward * distance, target, 55);
}

}  // namespace demo
