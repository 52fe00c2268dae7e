/*
 * Builds interface objects in layers: Widget makes a child with its layout rectangle, and the
 * text, panel and button builders start from it and add their own component. AddButton also calls
 * AddText for its caption, and AddTextButton is AddButton with a fixed colour. Text and button
 * builders return the component, for further settings; Widget and AddPanel return the object, to
 * hang children on.
 */
#include "scenes/kit/widgets.h"

namespace scenes::kit {
namespace {

// Scales red, green and blue, caps each at 1 and keeps the alpha. A blue of 0.8 becomes 0.92 at
// factor 1.15 and 0.6 at 0.75. Nothing is capped from below, so the factor must not be negative.
engine::UiColor Shade(engine::UiColor colour, float factor) {
  return {glm::min(glm::vec3(colour) * factor, glm::vec3(1)), colour.a};
}

}  // namespace

engine::Object& Widget(engine::World& world, const char* name, engine::Object& parent,
                       const engine::UiRect& rect) {
  engine::Object& object = world.CreateObject(name, &parent);
  object.AddComponent<engine::UiRect>(rect);
  return object;
}

engine::TextLabel& AddText(engine::World& world, const char* name, engine::Object& parent,
                           const engine::UiRect& rect, std::string text, float size, engine::UiColor colour) {
  auto& label = Widget(world, name, parent, rect).AddComponent<engine::TextLabel>();
  label.text = std::move(text);
  label.fontSize = size;
  label.color = colour;
  label.bold = true;
  return label;
}

engine::Object& AddPanel(engine::World& world, const char* name, engine::Object& parent,
                         const engine::UiRect& rect, engine::UiColor colour, float corner) {
  engine::Object& object = Widget(world, name, parent, rect);
  auto& panel = object.AddComponent<engine::Panel>();
  panel.color = colour;
  panel.cornerRadius = corner;
  // A caller that wants presses to stop at the panel sets this after the call, as the loading
  // screen does.
  panel.blocksPointer = false;
  return object;
}

engine::Button& AddButton(engine::World& world, const char* name, engine::Object& parent,
                          const engine::UiRect& rect, engine::UiColor colour, const std::string& caption,
                          float captionSize, float corner) {
  engine::Object& object = Widget(world, name, parent, rect);
  auto& button = object.AddComponent<engine::Button>();
  button.normalColor = colour;
  button.hoverColor = Shade(colour, 1.15f);
  button.pressedColor = Shade(colour, 0.75f);
  button.cornerRadius = corner;
  // The caption is a child stretched over the button, so it follows the button's rectangle.
  AddText(world, "Caption", object, engine::UiRect::Stretch(), caption, captionSize);
  return button;
}

engine::Button& AddTextButton(engine::World& world, const char* name, engine::Object& parent,
                              const engine::UiRect& rect, const std::string& caption) {
  return AddButton(world, name, parent, rect, colours::kButton, caption);
}

}  // namespace scenes::kit
