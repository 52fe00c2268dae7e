// scenes/models/detail/parts: models as tables of parts, and the builder that turns a table into an
// object hierarchy of MeshRenderers. Internal to scenes/models.
//
// A table lists joints (empty objects that the procedural clips turn) and parts (one unit mesh
// each, scaled, placed and turned under a joint or the root). Parts are always leaves, so no mesh
// inherits another part's scale. A mirrored entry is written for the model's right side (+x) and
// built twice: as given with the suffix "R", and reflected to -x (x position, y and z turns negated)
// with the suffix "L"; under a mirrored joint each copy attaches to the joint of its own side.
// Colours come from a palette by slot, so one table serves every colour variant; the fixed paints
// after the slots (eyes, ivory, gold, steel) are the same for every variant. A part may be listed
// for some variants only (Only): that is how a variant gets its pattern and its ornaments.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string_view>

#include "engine/core/world.h"
#include "engine/render/render.h"
#include "scenes/models/model_pose.h"

namespace scenes::models::detail {

// The same order as engine::render::MeshId, then Pivot (a joint: no mesh).
enum class Shape : std::uint8_t { Box, Sphere, Cylinder, Capsule, Cone, Plane, Pivot };

enum class Paint : std::uint8_t {
  Base,
  Second,
  Dark,
  Accent,
  Light,
  Eye,
  Pupil,
  Glint,
  Ivory,
  Gold,
  Gem,
  Steel,
  Leaf,
  Ice
};
inline constexpr std::size_t kPaintCount = 6;  // the palette's slots; the paints after them are fixed
using Palette = std::array<glm::vec3, kPaintCount>;

inline glm::vec3 Rgb(int r, int g, int b) { return glm::vec3(r, g, b) / 255.0f; }

struct PartEntry {
  std::string_view name;
  std::string_view parent;  // a joint of the table; empty: the root
  Shape shape = Shape::Box;
  glm::vec3 at{0};    // local position
  glm::vec3 size{1};  // local scale (ignored for joints)
  glm::vec3 turn{0};  // local Euler angles in degrees
  Paint paint = Paint::Base;
  bool mirror = false;           // build a left (-x) and a right (+x) copy
  Role role = Role::None;        // joints only: how the procedural clips move it
  float phase = 0;               // joints only
  float mirrorPhase = 0;         // added to the phase of the right copy
  float amount = 1;              // joints only
  bool plants = false;           // leg joints only: the foot stays put on the ground through the stance
  std::uint8_t variants = 0xff;  // bit i: built for variant i
};

// Shorthands that keep the tables readable.
inline PartEntry Mesh(std::string_view name, std::string_view parent, Shape shape, glm::vec3 at,
                      glm::vec3 size, Paint paint = Paint::Base, glm::vec3 turn = glm::vec3(0)) {
  return {
      .name = name, .parent = parent, .shape = shape, .at = at, .size = size, .turn = turn, .paint = paint};
}
inline PartEntry Joint(std::string_view name, std::string_view parent, glm::vec3 at, Role role = Role::None,
                       float phase = 0, float amount = 1) {
  return {.name = name,
          .parent = parent,
          .shape = Shape::Pivot,
          .at = at,
          .role = role,
          .phase = phase,
          .amount = amount};
}
inline PartEntry Pair(PartEntry entry, float mirrorPhase = 0) {
  entry.mirror = true;
  entry.mirrorPhase = mirrorPhase;
  return entry;
}

// The same entry, built only for the variants whose bits are set in `variants`.
inline PartEntry Only(std::uint8_t variants, PartEntry entry) {
  entry.variants = variants;
  return entry;
}
// A joint that scales what hangs under it evenly: a shared ornament (kEyeParts, kCrownParts) sized
// and turned to fit the model.
inline PartEntry Mount(std::string_view name, std::string_view parent, glm::vec3 at, float scale,
                       glm::vec3 turn = glm::vec3(0)) {
  return {.name = name,
          .parent = parent,
          .shape = Shape::Pivot,
          .at = at,
          .size = glm::vec3(scale),
          .turn = turn};
}
// The same entry at rest turned by `turn` (Euler degrees): a joint that hangs askew.
inline PartEntry Turned(PartEntry entry, glm::vec3 turn) {
  entry.turn = turn;
  return entry;
}
// A leg joint whose foot is planted while it carries the body (its swing follows the ground speed).
inline PartEntry Planted(PartEntry entry) {
  entry.plants = true;
  return entry;
}

struct ModelTable {
  std::string_view name;  // the root's name
  std::span<const PartEntry> parts;
  std::string_view tag;  // the root's tag; empty: untagged
  // Shared tables built after `parts`, under the mounts `parts` lists.
  std::array<std::span<const PartEntry>, 2> shared{};
};

// The dearest variant of a player animal, the one that wears the crown.
inline constexpr std::uint8_t kKingVariant = 1u << 3;
// A pair of eyes, each an iris with its pupil and highlight, under mirrored mounts named "Eye"
// (a unit iris looking along the mount's +Z).
extern const std::span<const PartEntry> kEyeParts;
// A gold crown with a gem, under a mount named "Crown" (a band 1 across), built for kKingVariant.
extern const std::span<const PartEntry> kCrownParts;

// Builds the hierarchy under a new root (a child of `parent`, or a root object) at the origin,
// adding a ModelPose to the root when any joint has a role. Returns the root.
// Parts listed for some variants only are built when `variant` is among them.
engine::Object& Build(engine::World& world, const ModelTable& model, const Palette& palette,
                      engine::Object* parent = nullptr, int variant = 0);
// The variant's palette (PickVariant) and parts.
engine::Object& BuildVariant(engine::World& world, const ModelTable& model, std::span<const Palette> palettes,
                             int variant, engine::Object* parent = nullptr);

// One more part on an existing object (generated models: buildings, roads).
engine::Object& AddPart(engine::World& world, engine::Object& parent, const PartEntry& part,
                        const Palette& palette);

// The palette of `variant`, wrapping around the list (a negative variant reads as 0).
const Palette& PickVariant(std::span<const Palette> palettes, int variant);
// The index PickVariant takes.
std::size_t VariantIndex(std::size_t count, int variant);

}  // namespace scenes::models::detail
