// scenes/key_names: texts that name the keys the player has bound (a tutorial's "attack with
// Space" follows a remapped attack key).
//
// BoundKeysText keeps the TextLabel on its object at `pattern` with each "{Action}" (an
// engine::Input button name: "{Attack}", "{Pause}" ...) replaced by the first key bound to it and
// "{Moves}" by the four moves' first keys ("W A S D"), read from the world's Input each time the
// object is enabled (without an Input, the defaults' keys); an unknown name reads "?".
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/input/bindings.h"
#include "engine/ui/ui.h"

namespace scenes {

class BoundKeysText final : public engine::Behaviour {
 public:
  std::string pattern;

  static std::string Format(std::string_view pattern, const engine::Bindings& bindings);

 protected:
  void OnEnable() override;
};

// Gives the label a BoundKeysText of `pattern` (its text the defaults' until it is enabled).
void NameBoundKeys(engine::TextLabel& label, std::string pattern);

}  // namespace scenes
