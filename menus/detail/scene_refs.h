// menus/detail: small helpers over fields set in the scene. Every field may be empty (never set,
// or its object gone): each helper then does nothing, so a screen with a missing widget still runs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

namespace menus::detail {

using ObjectRef = engine::Ref<engine::Object>;
using ButtonRef = engine::Ref<engine::Button>;
using LabelRef = engine::Ref<engine::TextLabel>;

inline void SetActive(const ObjectRef& object, bool value) {
  if (engine::Object* alive = object.Get()) alive->SetActive(value);
}
// Hiding or showing a button is deactivating or activating its object.
inline void SetActive(const ButtonRef& button, bool value) {
  if (engine::Button* alive = button.Get()) alive->GetObject().SetActive(value);
}
inline void SetInteractable(const ButtonRef& button, bool value) {
  if (engine::Button* alive = button.Get()) alive->interactable = value;
}
inline void SetText(const LabelRef& label, std::string text) {
  if (engine::TextLabel* alive = label.Get()) alive->text = std::move(text);
}
// Child `index` of the button's object, or nullptr.
inline engine::Object* ChildOf(const ButtonRef& button, std::size_t index) {
  engine::Button* alive = button.Get();
  return alive ? alive->GetObject().Child(index) : nullptr;
}
inline void SetChildActive(const ButtonRef& button, std::size_t index, bool value) {
  if (engine::Object* child = ChildOf(button, index)) child->SetActive(value);
}
// Entry `index` of a list, or an empty handle past either end.
template <class T>
engine::Ref<T> At(const std::vector<engine::Ref<T>>& list, long long index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  return list[static_cast<std::size_t>(index)];
}

// The menus' shared scene-change wait: an overlay shows at once and the scene changes this much
// game time later.
inline constexpr double kLoadingSeconds = 3.0;

}  // namespace menus::detail
