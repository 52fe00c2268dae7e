/*
 * Turns a table of entries into objects in the world. Build makes the root, then feeds one Builder
 * first the model's own entries and then the shared tables; the Builder drops entries of other
 * variants, doubles mirrored ones and hangs each copy under its parent. The Builder finds parents
 * in the list of joints it has already made, so a joint must come before whatever hangs from it.
 * Meshes go through AddPart, which generated models also call directly, while joints with a role
 * are registered with a single ModelPose on the root.
 */
#include "scenes/models/detail/parts.h"

#include <cassert>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/scene_render.h"

namespace scenes::models::detail {
namespace {

// AddPart casts a Shape straight to a MeshId, so the numbers must agree. Comparing the last mesh
// catches one added to or removed from a single list.
static_assert(static_cast<int>(Shape::Plane) == static_cast<int>(engine::render::MeshId::Plane),
              "Shape must list the meshes in MeshId order");

struct Side {
  std::string_view suffix;  // "" when not mirrored
  float sign;               // x multiplier
  float phaseShift;
};

class Builder {
 public:
  // `variants` has eight bits, so the number wraps at 8: variant 3 tests bit 3 (kKingVariant), and
  // 9 would test bit 1.
  Builder(engine::World& w, engine::Object& r, const Palette& p, int v)
      : world(w), root(r), palette(p), variantBit(static_cast<std::uint8_t>(1u << (v & 7))) {}

  // Only the right copy takes mirrorPhase: the dino's legs, written with phase 0 and mirrorPhase
  // 0.5, get 0 on the left and 0.5 on the right.
  void Add(const PartEntry& entry) {
    if (!(entry.variants & variantBit)) return;
    if (!entry.mirror) {
      Place(entry, {"", 1, 0});
      return;
    }
    Place(entry, {"L", -1, 0});
    Place(entry, {"R", 1, entry.mirrorPhase});
  }

  bool Posed() const { return pose != nullptr; }

 private:
  engine::Object& ParentOf(const PartEntry& entry, const Side& side) {
    if (entry.parent.empty()) return root;
    // A mirrored child looks for its side's joint first, then a joint in the middle.
    if (engine::Object* found = FindJoint(std::string(entry.parent) + std::string(side.suffix)))
      return *found;
    engine::Object* found = FindJoint(std::string(entry.parent));
    assert(found && "model table: a part names a parent joint that is not listed before it");
    return found ? *found : root;
  }

  engine::Object* FindJoint(const std::string& name) const {
    for (const auto& [jointName, object] : joints) {
      if (jointName == name) return object;
    }
    return nullptr;
  }

  void Place(const PartEntry& entry, const Side& side) {
    PartEntry placed = entry;
    // Reflecting in x = 0 keeps turns about x and reverses the other two: a spike at x 1.25 turned
    // -60 about z goes to -1.25 turned +60 on the left.
    placed.at.x *= side.sign;
    placed.turn.y *= side.sign;
    placed.turn.z *= side.sign;
    std::string name = std::string(entry.name) + std::string(side.suffix);
    engine::Object& parent = ParentOf(entry, side);
    if (entry.shape != Shape::Pivot) {
      AddPart(world, parent, placed, palette).SetName(std::move(name));
      return;
    }
    engine::Object& joint = world.CreateObject(name, &parent);
    joint.SetLocalPosition(placed.at);
    joint.SetLocalRotation(glm::quat(glm::radians(placed.turn)));
    if (entry.size != glm::vec3(1)) joint.SetLocalScale(entry.size);  // a mount
    // Listed before the role test, so joints without a role, such as mounts and the carry point,
    // can still be parents.
    joints.emplace_back(std::move(name), &joint);
    if (entry.role == Role::None) return;
    if (!pose) pose = &root.AddComponent<ModelPose>();
    // The root stands at the feet, so a planted leg's reach is its joint's height above the root.
    const float reach = entry.plants ? joint.Position().y - root.Position().y : 0.0f;
    // The transforms above are set by now, so the height is the rest height: a dino leg 0.3 below
    // a body joint at 4.2 gets a reach of 3.9.
    pose->AddJoint(joint, entry.role, entry.phase + side.phaseShift, entry.amount, reach);
  }

  engine::World& world;
  engine::Object& root;
  const Palette& palette;
  // Keyed by suffixed name ("EyeL"); meshes are not entered, so no part can hang under one.
  std::vector<std::pair<std::string, engine::Object*>> joints;
  ModelPose* pose = nullptr;
  std::uint8_t variantBit;
};

// The paints after the palette's slots.
const glm::vec3 kFixedPaints[] = {
    Rgb(14, 12, 12),     // Pupil
    Rgb(255, 255, 255),  // Glint
    Rgb(246, 240, 222),  // Ivory: teeth and claws
    Rgb(240, 190, 40),   // Gold
    Rgb(210, 30, 60),    // Gem
    Rgb(150, 158, 172),  // Steel
    Rgb(92, 160, 60),    // Leaf
    Rgb(170, 222, 250),  // Ice
};
static_assert(std::size(kFixedPaints) + kPaintCount == static_cast<std::size_t>(Paint::Ice) + 1,
              "a colour for every fixed paint");

// Paints number on from the slots: Gold is 9, so it reads kFixedPaints[9 - 6], the fourth entry.
glm::vec3 ColourOf(Paint paint, const Palette& palette) {
  const auto slot = static_cast<std::size_t>(paint);
  return slot < kPaintCount ? palette[slot] : kFixedPaints[slot - kPaintCount];
}

using enum Shape;
using enum Paint;

// Pair is needed even for the centred iris: mirrored mounts are listed as "EyeL" and "EyeR", so a
// lookup of plain "Eye" would find nothing.
const PartEntry kEyes[] = {
    Pair(Mesh("Iris", "Eye", Sphere, {0, 0, 0}, {1, 1, 1}, Eye)),
    Pair(Mesh("Pupil", "Eye", Sphere, {0, 0.02f, 0.34f}, {0.5f, 0.58f, 0.4f}, Pupil)),
    Pair(Mesh("Glint", "Eye", Sphere, {0.14f, 0.2f, 0.47f}, {0.2f, 0.2f, 0.12f}, Glint)),
};

// The crown's mount is not mirrored, so the paired side tips look for "CrownL" and "CrownR", then
// settle on "Crown".
const PartEntry kCrown[] = {
    Only(kKingVariant, Mesh("CrownBand", "Crown", Cylinder, {0, 0, 0}, {1, 0.34f, 1}, Gold)),
    Only(kKingVariant, Mesh("CrownTipF", "Crown", Cone, {0, 0.36f, 0.38f}, {0.28f, 0.44f, 0.28f}, Gold)),
    Only(kKingVariant, Mesh("CrownTipB", "Crown", Cone, {0, 0.36f, -0.38f}, {0.28f, 0.44f, 0.28f}, Gold)),
    Only(kKingVariant, Pair(Mesh("CrownTip", "Crown", Cone, {0.38f, 0.36f, 0}, {0.28f, 0.44f, 0.28f}, Gold))),
    Only(kKingVariant, Mesh("CrownGem", "Crown", Sphere, {0, 0.02f, 0.5f}, {0.24f, 0.24f, 0.14f}, Gem)),
};

}  // namespace

const std::span<const PartEntry> kEyeParts = kEyes;
const std::span<const PartEntry> kCrownParts = kCrown;

// Reads only name, place, size, turn, shape and paint; the entry's parent, mirror, role and
// variants have no effect here.
engine::Object& AddPart(engine::World& world, engine::Object& parent, const PartEntry& part,
                        const Palette& palette) {
  assert(part.shape != Shape::Pivot && "AddPart: a joint has no mesh; list it in the table instead");
  engine::Object& object = world.CreateObject(std::string(part.name), &parent);
  object.SetLocalPosition(part.at);
  object.SetLocalRotation(glm::quat(glm::radians(part.turn)));
  object.SetLocalScale(part.size);
  object.AddComponent<engine::MeshRenderer>(static_cast<engine::render::MeshId>(part.shape),
                                            ColourOf(part.paint, palette));
  return object;
}

engine::Object& Build(engine::World& world, const ModelTable& model, const Palette& palette,
                      engine::Object* parent, int variant) {
  engine::Object& root = world.CreateObject(std::string(model.name), parent);
  if (!model.tag.empty()) root.SetTag(model.tag);
  Builder builder(world, root, palette, variant);
  for (const PartEntry& part : model.parts) builder.Add(part);
  // The same builder goes on, because shared parts look up mounts that `parts` created; an unused
  // shared slot is an empty span and adds nothing.
  for (const std::span<const PartEntry> table : model.shared) {
    for (const PartEntry& part : table) builder.Add(part);
  }
  return root;
}

// Five with four palettes gives 1; the zero-count test also avoids a remainder by zero.
std::size_t VariantIndex(std::size_t count, int variant) {
  return variant < 0 || count == 0 ? 0 : static_cast<std::size_t>(variant) % count;
}

const Palette& PickVariant(std::span<const Palette> palettes, int variant) {
  assert(!palettes.empty() && "PickVariant: a model needs at least one palette");
  return palettes[VariantIndex(palettes.size(), variant)];
}

// Colours and parts both use the wrapped index. With four palettes, variant 7 becomes 3 and gets
// the king's palette and crown; passing 7 on to Build would test bit 7 and leave the crown out.
engine::Object& BuildVariant(engine::World& world, const ModelTable& model, std::span<const Palette> palettes,
                             int variant, engine::Object* parent) {
  const std::size_t index = VariantIndex(palettes.size(), variant);
  return Build(world, model, palettes[index], parent, static_cast<int>(index));
}

}  // namespace scenes::models::detail
