// Canvas scaling and the rect layout rule, and the walk that lays out the canvases.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/ui/detail/tree.h"

namespace engine {

// The smaller ratio keeps the whole reference area in view: a 1920x1080 reference in a 1280x1080
// window gives 2/3, where MatchHeight gives 1 and the sides may not fit. Both sizes are held to at
// least 1, so a minimised window neither divides by zero nor yields a zero scale, by which LayOut
// divides.
float Canvas::ScaleFor(glm::vec2 windowSize) const {
  const glm::vec2 reference = glm::max(referenceResolution, glm::vec2(1));
  const glm::vec2 ratio = glm::max(windowSize, glm::vec2(1)) / reference;
  return scaleMode == CanvasScale::MatchHeight ? ratio.y : std::min(ratio.x, ratio.y);
}

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. In a
// 1000x600 parent at the origin, Fixed({1, 1}, {-20, -20}, {100, 50}) puts the pivot at (980, 580)
// and the low corner at (880, 530), so the far corner ends 20 short of the parent's on both axes.
ScreenRect UiRect::Compute(const ScreenRect& parent) const {
  const glm::vec2 anchorLow = parent.min + anchorMin * parent.size;
  const glm::vec2 anchorSize = (anchorMax - anchorMin) * parent.size;
  const glm::vec2 size = anchorSize + sizeDelta;
  const glm::vec2 pivotPoint = anchorLow + anchorSize * pivot + anchoredPosition;
  return {pivotPoint - size * pivot, size};
}

UiRect UiRect::Fixed(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  UiRect rect;
  // Equal anchors span nothing, so the size stays `size` whatever the parent's.
  rect.anchorMin = rect.anchorMax = rect.pivot = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

UiRect UiRect::Stretch(glm::vec2 anchorMin, glm::vec2 anchorMax, float inset) {
  UiRect rect;
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = {0.5f, 0.5f};
  rect.anchoredPosition = {0, 0};
  // Twice the inset comes off the size, and the centred pivot splits it evenly: a full stretch
  // over 400 with inset 10 runs from 10 to 390.
  rect.sizeDelta = {-2 * inset, -2 * inset};
  return rect;
}

}  // namespace engine

namespace engine::ui_detail {
namespace {

template <class T>
T* Live(const Object& object) {
  T* component = object.GetComponent<T>();
  return component && component->IsActiveAndEnabled() ? component : nullptr;
}

// Pre-order walk below one canvas; `reference` rects are in reference pixels.
void LayOutBelow(Object& object, const ScreenRect& parentReference, int parentIndex, float scale,
                 std::vector<Node>& out) {
  const UiRect* layout = Live<UiRect>(object);
  // Without a live UiRect the object takes its parent's rect whole.
  const ScreenRect reference = layout ? layout->Compute(parentReference) : parentReference;
  Node node;
  node.object = &object;
  // Scaled only in the stored node; the recursion hands down the unscaled rect, or each level
  // would scale again.
  node.rect = {reference.min * scale, reference.size * scale};
  node.scale = scale;
  node.parent = parentIndex;
  node.button = Live<Button>(object);
  node.panel = Live<Panel>(object);
  node.fill = Live<FillImage>(object);
  node.text = Live<TextLabel>(object);
  node.joystick = Live<OnScreenJoystick>(object);
  node.shape = Live<UiShape>(object);
  out.push_back(node);
  // Parents get lower indices than their children, which lets Handler climb to an end. An index
  // also survives the vector growing in the recursion, where a reference would not.
  const int index = static_cast<int>(out.size()) - 1;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    Object* child = object.Child(i);
    if (child->ActiveInHierarchy()) LayOutBelow(*child, reference, index, scale, out);
  }
}

}  // namespace

std::vector<Node> LayOut(const World& world, glm::vec2 windowSize) {
  std::vector<std::pair<const Canvas*, Object*>> canvases;
  for (const auto& root : world.Roots()) {
    if (!root->ActiveInHierarchy()) continue;
    if (const Canvas* canvas = Live<Canvas>(*root)) canvases.emplace_back(canvas, root.get());
  }
  // Stable, so canvases of equal sortOrder keep root order; later ones draw on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
  std::vector<Node> nodes;
  for (const auto& [canvas, root] : canvases) {
    // Dividing the window by this scale lets the canvas fill it: at 2/3, a 1280x1080 window is
    // 1920x1620 reference pixels.
    const float scale = canvas->ScaleFor(windowSize);
    // The canvas covers the window; its root lays out its children inside that area.
    const ScreenRect whole{{0, 0}, windowSize / scale};
    LayOutBelow(*root, whole, -1, scale, nodes);
  }
  return nodes;
}

float PadRadius(const ScreenRect& rect) { return 0.5f * std::min(rect.size.x, rect.size.y); }

int HitTarget(const std::vector<Node>& nodes, glm::vec2 point) {
  // Backwards through draw order, so the node painted last wins.
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    const Node& node = nodes[static_cast<std::size_t>(i)];
    // A joystick takes the pointer inside its circle alone; the corners of its rect fall through
    // unless a button or blocking panel is there too.
    if (node.joystick && glm::distance(point, node.rect.Center()) <= PadRadius(node.rect)) return i;
    const bool blocks = node.button || (node.panel && node.panel->blocksPointer);
    if (blocks && node.rect.Contains(point)) return i;
  }
  return -1;
}

int Handler(const std::vector<Node>& nodes, int hit) {
  // Climbs ancestors and never looks at what lies beneath: a blocking panel over an unrelated
  // button yields -1, while a panel inside a button yields that button.
  for (int at = hit; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent) {
    const Node& node = nodes[static_cast<std::size_t>(at)];
    if (node.button || node.joystick) return at;
  }
  return -1;
}

int HandlerAt(const std::vector<Node>& nodes, glm::vec2 point) {
  return Handler(nodes, HitTarget(nodes, point));
}

// Gives -1 for an object that was not laid out, such as an inactive one.
int IndexOf(const std::vector<Node>& nodes, const Object& object) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].object == &object) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace engine::ui_detail
