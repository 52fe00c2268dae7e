/*
 * Turns an animal kind into its model by looking up a builder function in a table and handing it
 * the caller's arguments unchanged.
 */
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

}  // namespace scenes::models
