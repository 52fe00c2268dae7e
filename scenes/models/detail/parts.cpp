/*
 * Turns a table of parts into an object hierarchy in one pass. The builder takes the entries in
 * table order and remembers each joint by its final name, so a joint has to be listed before
 * anything that hangs from it. Joints with a role are also registered with a single ModelPose on
 * the root, while meshes become leaf objects through the same function that generated models call
 * directly.
 */
#include "scenes/models/detail/parts.h"

#include <cassert>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/scene_render.h"

namespace scenes::models::detail {
namespace {

// AddPart casts a Shape straight to a MeshId, so the numbers must agree. Plane is the last mesh,
// so a mesh inserted in only one of the lists shifts it and stops the build.
static_assert(static_cast<int>(Shape::Plane) == static_cast<int>(engine::render::MeshId::Plane),
              "Shape must list the meshes in MeshId order");

struct Side {
  std::string_view suffix;  // "" when not mirrored
  float sign;               // x multiplier
  float phaseShift;
};

class Builder {
 public:
  Builder(engine::World& w, engine::Object& r, const Palette& p) : world(w), root(r), palette(p) {}

  void Add(const PartEntry& entry) {
    if (!entry.mirror) {
      Place(entry, {"", 1, 0});
      return;
    }
    Place(entry, {"L", -1, 0});
    // Only the right copy gets the extra phase: a leg with phase 0 and mirrorPhase 0.5 becomes L
    // at 0 and R at 0.5.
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
    // When asserts are compiled out, a part with an unknown parent hangs from the root rather than
    // dereferencing null.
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
    // Reflection in the x = 0 plane reverses turns about y and z but not about x: a horn at x 0.28
    // turned -30 about z has its left copy at -0.28, turned +30.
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
    joints.emplace_back(std::move(name), &joint);
    // A joint without a role is already in the list by now, so parts can hang from it although no
    // clip moves it.
    if (entry.role == Role::None) return;
    if (!pose) pose = &root.AddComponent<ModelPose>();
    pose->AddJoint(joint, entry.role, entry.phase + side.phaseShift, entry.amount);
  }

  engine::World& world;
  engine::Object& root;
  const Palette& palette;
  std::vector<std::pair<std::string, engine::Object*>> joints;
  ModelPose* pose = nullptr;
};

}  // namespace

engine::Object& AddPart(engine::World& world, engine::Object& parent, const PartEntry& part,
                        const Palette& palette) {
  assert(part.shape != Shape::Pivot && "AddPart: a joint has no mesh; list it in the table instead");
  engine::Object& object = world.CreateObject(std::string(part.name), &parent);
  object.SetLocalPosition(part.at);
  // glm applies these Euler angles about x first, then y, then z.
  object.SetLocalRotation(glm::quat(glm::radians(part.turn)));
  object.SetLocalScale(part.size);
  object.AddComponent<engine::MeshRenderer>(static_cast<engine::render::MeshId>(part.shape),
                                            palette[static_cast<std::size_t>(part.paint)]);
  return object;
}

engine::Object& Build(engine::World& world, const ModelTable& model, const Palette& palette,
                      engine::Object* parent) {
  engine::Object& root = world.CreateObject(std::string(model.name), parent);
  if (!model.tag.empty()) root.SetTag(model.tag);
  Builder builder(world, root, palette);
  for (const PartEntry& part : model.parts) builder.Add(part);
  return root;
}

const Palette& PickVariant(std::span<const Palette> palettes, int variant) {
  assert(!palettes.empty() && "PickVariant: a model needs at least one palette");
  // Negatives are caught before the cast, which would turn them into huge indices. With four
  // palettes, variant 5 gives 1 and -3 gives 0.
  const std::size_t index = variant < 0 ? 0 : static_cast<std::size_t>(variant) % palettes.size();
  return palettes[index];
}

}  // namespace scenes::models::detail
