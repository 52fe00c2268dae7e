#include "scenes/models/cage_hold.h"

#include "engine/anim/anim.h"
#include "engine/core/object.h"
#include "scenes/models/clip_names.h"

namespace scenes::models {

void CageHold::Update() {
  engine::Object& hold = GetObject();
  for (std::size_t i = 0; i < hold.ChildCount(); ++i) {
    auto* player = hold.Child(i)->GetComponent<engine::ClipPlayer>();
    if (!player || !player->HasClip(clips::kCaged) || player->IsPlaying(clips::kCaged)) continue;
    // Play stops the other clips of layer 0 only; the overlay layer goes too.
    player->StopAll();
    player->Play(clips::kCaged);
  }
}

}  // namespace scenes::models
