#include <array>

#include "scenes/models/models.h"

namespace scenes::models {

engine::Object& BuildPlayerAnimal(engine::World& world, state::AnimalKind kind, int variant,
                                  engine::Object* parent) {
  using Builder = engine::Object& (*)(engine::World&, int, engine::Object*);
  // Entries must stay in the order of state::Index, whose result has to be 0 to 3; a new kind
  // needs its builder added here.
  static constexpr std::array<Builder, 4> kBuilders = {&BuildDino, &BuildBear, &BuildGorilla, &BuildTiger};
  return kBuilders[state::Index(kind)](world, variant, parent);
}

BodySize PlayerBodySize(state::AnimalKind kind) {
  // What the models measured when the colliders were tuned to them; the bots' totals rest on them.
  static constexpr std::array<BodySize, 4> kSizes = {{
      {4.3f, 9.433f},   // Dino
      {4.2f, 6.45f},    // Bear
      {6.1f, 9.041f},   // Gorilla
      {3.1f, 6.3726f},  // Tiger
  }};
  return kSizes[state::Index(kind)];
}

}  // namespace scenes::models
