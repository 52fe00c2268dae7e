// The laid-out widget tree of one moment: every active object of every canvas with its rect in
// window pixels, in draw order. Rebuilt on demand; pointers in it are valid only until the
// hierarchy changes, so nothing keeps a Node across a handler call or a frame.
#pragma once

#include <vector>

#include "engine/ui/ui.h"

namespace engine::ui_detail {

struct Node {
  Object* object = nullptr;
  ScreenRect rect;  // window pixels
  float scale = 1;  // window pixels per reference pixel
  int parent = -1;  // index of the parent's node; -1 for a canvas root
  // The object's widgets that are active and enabled, else nullptr.
  Button* button = nullptr;
  Panel* panel = nullptr;
  FillImage* fill = nullptr;
  TextLabel* text = nullptr;
  OnScreenJoystick* joystick = nullptr;
  UiShape* shape = nullptr;
};

// Canvases in sortOrder then root order, each in pre-order (parents before children).
std::vector<Node> LayOut(const World& world, glm::vec2 windowSize);

// The top-most node that takes a pointer at `point`, or -1.
int HitTarget(const std::vector<Node>& nodes, glm::vec2 point);
// From `hit` up through its ancestors, the first node with a button or a joystick, or -1.
int Handler(const std::vector<Node>& nodes, int hit);
// The node reached by a pointer at `point` (HitTarget, then Handler), or -1.
int HandlerAt(const std::vector<Node>& nodes, glm::vec2 point);
int IndexOf(const std::vector<Node>& nodes, const Object& object);

// The label's font size in window pixels under the text scale (see EstimateTextWidth in ui.h):
// `pixels` is its own size on this canvas, `rect` its rect in window pixels.
float FittedFontSize(const TextLabel& label, float pixels, const ScreenRect& rect, float textScale);

// The largest circle inside the rect: its centre and radius.
float PadRadius(const ScreenRect& rect);

}  // namespace engine::ui_detail
