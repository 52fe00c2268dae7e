/*
 * Assembles the sandbox scene and turns an animal's name into its kind. One Site carries the
 * world, the options and the loaded sounds through the builder calls, which also leave results in
 * it for later ones, such as the player and the target counts. BuildTargets therefore runs last,
 * after the street props have counted their buses.
 */
#include "scenes/sandbox/sandbox.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "scenes/sandbox/detail/build.h"

namespace scenes {

void BuildSandbox(engine::World& world, const SandboxOptions& options) {
  engine::World::BuildScope scope(world);
  sandbox::Site site{world, options, kit::LoadSounds(options.soundFolder)};
  // Root order is start order (detail/build.h).
  kit::BuildAdService(world);
  sandbox::BuildLevelController(site);
  sandbox::BuildCity(site);
  sandbox::BuildStreetProps(site);
  sandbox::BuildCaptor(site);
  sandbox::BuildPlayer(site);
  sandbox::BuildPrey(site);
  sandbox::BuildHud(site);
  sandbox::BuildTargets(site);
}

std::optional<state::AnimalKind> ParseKind(std::string_view name) {
  std::string lower(name);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the unsigned
  // char parameter.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (state::AnimalKind kind : state::kAllKinds) {
    std::string kindName(state::Info(kind).name);
    std::transform(kindName.begin(), kindName.end(), kindName.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (kindName == lower) return kind;
  }
  return std::nullopt;
}

}  // namespace scenes
