/*
 * Fills the braces in a text pattern with key names. NameBoundKeys writes the label once with the
 * default keys and stores the pattern in a BoundKeysText on the same object. OnEnable then formats
 * that pattern again with the bindings of the world's Input, so a remapped key shows from the next
 * enable, not at once.
 */
#include "scenes/key_names.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace scenes {
namespace {

std::string FirstKey(const engine::Bindings& bindings, engine::Action action) {
  return std::string(engine::KeyName(bindings.Of(action).keys[0]));
}

std::string Named(std::string_view name, const engine::Bindings& bindings) {
  using engine::Action;
  // "Moves" stands for four actions, so it is answered before the lookup by single button name.
  if (name == "Moves") {
    return FirstKey(bindings, Action::MoveForward) + " " + FirstKey(bindings, Action::MoveLeft) + " " +
           FirstKey(bindings, Action::MoveBack) + " " + FirstKey(bindings, Action::MoveRight);
  }
  for (std::size_t i = 0; i < engine::kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    if (engine::ActionButtonName(action) == name) return FirstKey(bindings, action);
  }
  return "?";
}

}  // namespace

std::string BoundKeysText::Format(std::string_view pattern, const engine::Bindings& bindings) {
  std::string text;
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t open = pattern.find('{', at);
    // Without a '{', close takes npos from open, so one test covers both that and an unclosed
    // brace: "a {b" is copied as it stands.
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      text += pattern.substr(at);
      break;
    }
    text += pattern.substr(at, open - at);
    text += Named(pattern.substr(open + 1, close - open - 1), bindings);
    at = close + 1;
  }
  return text;
}

void BoundKeysText::OnEnable() {
  engine::TextLabel* label = GetObject().GetComponent<engine::TextLabel>();
  if (!label) return;
  const engine::Input* input = GetWorld().GetServices().input;
  label->text = Format(pattern, input ? input->GetBindings() : engine::Bindings::Defaults());
}

void NameBoundKeys(engine::TextLabel& label, std::string pattern) {
  // The pattern is formatted before the last line moves it away.
  label.text = BoundKeysText::Format(pattern, engine::Bindings::Defaults());
  label.GetObject().AddComponent<BoundKeysText>().pattern = std::move(pattern);
}

}  // namespace scenes
