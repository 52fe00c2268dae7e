#include "scenes/models/cage_hold.h"

#include <algorithm>

#include "engine/anim/anim.h"
#include "engine/core/object.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/model_pose.h"

namespace scenes::models {
namespace {

constexpr float kSettled = 1e-3f;  // units: closer than this to its place, a held object is left alone

// Sets a newly held animal crouching, its joints posed now so the fit measures the crouch.
void Crouch(engine::Object& held) {
  auto* player = held.GetComponent<engine::ClipPlayer>();
  if (!player || !player->HasClip(clips::kCaged) || player->IsPlaying(clips::kCaged)) return;
  // Play stops the other clips of layer 0 only; the overlay layer goes too.
  player->StopAll();
  player->Play(clips::kCaged);
  if (auto* pose = held.GetComponent<ModelPose>()) pose->Apply();
}

void Fit(engine::Object& held, const engine::Object& hold, const Bounds& room, float margin) {
  const Bounds now = MeshBoundsIn(held, hold);
  const glm::vec3 size = now.Size();
  if (size.x <= 0 && size.y <= 0 && size.z <= 0) return;  // nothing drawn
  const glm::vec3 space = room.Size() - glm::vec3(2 * margin, margin, 2 * margin);
  float shrink = 1;
  for (int axis = 0; axis < 3; ++axis) {
    if (size[axis] > space[axis]) shrink = std::min(shrink, std::max(space[axis], 0.0f) / size[axis]);
  }
  // Held objects are children of the hold, so their local position is in the hold's axes; scaling
  // about that origin takes each point q to origin + shrink * (q - origin).
  const glm::vec3 origin = held.LocalPosition();
  const glm::vec3 low = origin + shrink * (now.min - origin);
  const glm::vec3 high = origin + shrink * (now.max - origin);
  const glm::vec3 shift{room.Centre().x - (low.x + high.x) / 2, room.min.y - low.y,
                        room.Centre().z - (low.z + high.z) / 2};
  if (shrink >= 1 && glm::length(shift) < kSettled) return;
  held.SetLocalScale(held.LocalScale() * shrink);
  held.SetLocalPosition(origin + shift);
}

}  // namespace

void CageHold::Update() {
  engine::Object& hold = GetObject();
  for (std::size_t i = 0; i < hold.ChildCount(); ++i) {
    engine::Object& held = *hold.Child(i);
    Crouch(held);
    Fit(held, hold, room, margin);
  }
}

}  // namespace scenes::models
