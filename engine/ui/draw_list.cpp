// The draw list: what the renderer paints, in draw order, in window pixels.
#include <unordered_set>

#include "engine/settings/settings.h"
#include "engine/ui/detail/tree.h"

namespace engine {
namespace {

using ui_detail::Node;

// Disabled wins over pressed, and pressed over hover, so a held button that stops being
// interactable shows as disabled at once.
WidgetState StateOf(const Button& button, bool hovered, bool pressed) {
  if (!button.interactable) return WidgetState::Disabled;
  if (pressed) return WidgetState::Pressed;
  return hovered ? WidgetState::Hover : WidgetState::Normal;
}

UiColor ColorOf(const Button& button, WidgetState state) {
  // Indexed by the state's number, so the order here must match WidgetState: Normal, Hover,
  // Pressed, Disabled.
  const UiColor byState[] = {button.normalColor, button.hoverColor, button.pressedColor,
                             button.disabledColor};
  return byState[static_cast<std::size_t>(state)];
}

DrawCommand Base(DrawKind kind, const Node& node) {
  DrawCommand command;
  command.kind = kind;
  command.rect = node.rect;
  return command;
}

// An object's own widgets, background first and text last, so a label reads on its button.
void Emit(const Node& node, WidgetState buttonState, float textScale, std::vector<DrawCommand>& out) {
  if (const Panel* panel = node.panel) {
    DrawCommand& c = out.emplace_back(Base(DrawKind::Panel, node));
    c.color = panel->color;
    c.image = panel->image;
    c.cornerRadius = panel->cornerRadius * node.scale;
  }
  if (const Button* button = node.button) {
    DrawCommand& c = out.emplace_back(Base(DrawKind::Button, node));
    c.state = buttonState;
    c.color = ColorOf(*button, buttonState);
    c.image = button->image;
    c.cornerRadius = button->cornerRadius * node.scale;
  }
  if (const FillImage* fill = node.fill) {
    DrawCommand& c = out.emplace_back(Base(DrawKind::Fill, node));
    c.color = fill->color;
    c.secondColor = fill->backgroundColor;
    c.fill = fill->Fill();
    c.fillOrigin = fill->origin;
  }
  if (const OnScreenJoystick* joystick = node.joystick) {
    DrawCommand& c = out.emplace_back(Base(DrawKind::Joystick, node));
    const float radius = ui_detail::PadRadius(node.rect);
    const glm::vec2 value = joystick->Value();
    c.color = joystick->padColor;
    c.secondColor = joystick->knobColor;
    c.knobCenter = node.rect.Center() + glm::vec2(value.x, -value.y) * radius;
    c.knobRadius = radius * joystick->knobScale;
  }
  if (const UiShape* shape = node.shape) {
    DrawCommand& c = out.emplace_back(Base(DrawKind::Shape, node));
    c.color = shape->color;
    c.secondColor = shape->outlineColor;
    c.sides = shape->sides;
    c.rotationDegrees = shape->rotationDegrees;
    c.outlineWidth = shape->outlineWidth * node.scale;
  }
  if (const TextLabel* text = node.text) {
    DrawCommand& c = out.emplace_back(Base(DrawKind::Text, node));
    c.color = text->color;
    c.text = text->text;
    c.fontSize = ui_detail::FittedFontSize(*text, text->fontSize * node.scale, node.rect, textScale);
    c.align = text->align;
    c.verticalAlign = text->verticalAlign;
    c.bold = text->bold;
  }
}

// The focus ring: a white band inside a dark one, clear of the button by a small gap.
constexpr float kFocusGap = 6;   // reference pixels
constexpr float kFocusBand = 5;  // reference pixels, each band
constexpr UiColor kFocusInner{1, 1, 1, 1};
constexpr UiColor kFocusOuter{0.02f, 0.02f, 0.06f, 1};

DrawCommand FocusRing(const Node& node) {
  const float grow = (kFocusGap + 2 * kFocusBand) * node.scale;
  DrawCommand ring = Base(DrawKind::Focus, node);
  ring.rect = {node.rect.min - glm::vec2(grow), node.rect.size + glm::vec2(2 * grow)};
  ring.color = kFocusInner;
  ring.secondColor = kFocusOuter;
  ring.outlineWidth = kFocusBand * node.scale;
  ring.cornerRadius = node.button->cornerRadius * node.scale + grow;
  return ring;
}

}  // namespace

// Lays out at most once per stale mark: BuildDrawList clears the pointer, so later reads return
// the stored list.
const std::vector<DrawCommand>& UiSystem::DrawList() const {
  // The system itself is never const (the world owns it); only this read is.
  if (World* world = drawListStale) const_cast<UiSystem*>(this)->BuildDrawList(*world);
  return drawList;
}

const std::vector<DrawCommand>& UiSystem::BuildDrawList(World& world) {
  drawListStale = nullptr;
  const std::vector<Node> nodes = ui_detail::LayOut(world, windowSize);
  const int hovered = mousePoint ? ui_detail::HandlerAt(nodes, *mousePoint) : -1;
  // A button is shown pressed while a pointer that went down on it is still over it; an action
  // control while its pointer holds it, wherever that is.
  std::unordered_set<const Button*> pressed;
  for (const auto& [id, capture] : captures) {
    const Button* button = capture.button.Get();
    const int at = button && !capture.action ? ui_detail::HandlerAt(nodes, capture.point) : -1;
    const bool over = at >= 0 && nodes[static_cast<std::size_t>(at)].button == button;
    if (button && (capture.action || over)) pressed.insert(button);
  }
  const EngineSettings* settings = world.GetServices().settings;
  const float textScale = settings ? settings->TextScale() : 1.0f;
  drawList.clear();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& node = nodes[i];
    const WidgetState state =
        node.button ? StateOf(*node.button, static_cast<int>(i) == hovered, pressed.contains(node.button))
                    : WidgetState::Normal;
    Emit(node, state, textScale, drawList);
  }
  // Last, so no panel or button covers the ring.
  if (const Button* focused = FocusShown() ? focus.Get() : nullptr) {
    const int at = ui_detail::IndexOf(nodes, focused->GetObject());
    if (at >= 0 && nodes[static_cast<std::size_t>(at)].button == focused &&
        ui_detail::HandlerAt(nodes, nodes[static_cast<std::size_t>(at)].rect.Center()) == at)
      drawList.push_back(FocusRing(nodes[static_cast<std::size_t>(at)]));
  }
  return drawList;
}

}  // namespace engine
