/*
 * Builds small trees of engine widgets and keeps them up to date. A caller starts with a canvas
 * and hangs children under it; panels, texts and buttons all get their object and placement from
 * AddRect, then add one component and fill in its fields. A button's caption is a text child of
 * its own. The functions return references, so a caller that needs a widget in later frames keeps
 * a Ref to it and passes that to Remove, or the label it finds to SetText.
 */
#include "engine/sdk/detail/overlay_widgets.h"

#include <cmath>

namespace engine::sdk::detail {

Object& MakeOverlayCanvas(World& world, std::string name, int sortOrder) {
  Object& root = world.CreateObject(std::move(name));
  world.KeepAcrossScenes(root);
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.referenceResolution = kOverlayReference;
  canvas.sortOrder = sortOrder;
  return root;
}

Object& AddRect(World& world, Object& parent, std::string name, const UiRect& rect) {
  Object& object = world.CreateObject(std::move(name), &parent);
  object.AddComponent<UiRect>(rect);
  return object;
}

Panel& AddPanel(World& world, Object& parent, std::string name, const UiRect& rect, UiColor color,
                float cornerRadius) {
  Panel& panel = AddRect(world, parent, std::move(name), rect).AddComponent<Panel>();
  panel.color = color;
  panel.cornerRadius = cornerRadius;
  return panel;
}

TextLabel& AddText(World& world, Object& parent, std::string name, const UiRect& rect, std::string text,
                   float fontSize, UiColor color, bool bold) {
  TextLabel& label = AddRect(world, parent, std::move(name), rect).AddComponent<TextLabel>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  return label;
}

Button& AddButton(World& world, Object& parent, std::string name, const UiRect& rect, std::string caption,
                  UiColor face, UiColor text, std::function<void()> onClick, float fontSize) {
  Object& object = AddRect(world, parent, std::move(name), rect);
  Button& button = object.AddComponent<Button>();
  button.normalColor = face;
  // Scales the colour channels and leaves alpha alone, so a see-through button stays equally
  // see-through: a 0.5 channel becomes 0.45 on hover.
  button.hoverColor = face * UiColor(0.9f, 0.9f, 0.9f, 1);
  button.pressedColor = face * UiColor(0.75f, 0.75f, 0.75f, 1);
  button.cornerRadius = 6;
  button.AddListener(std::move(onClick));
  if (!caption.empty())
    AddText(world, object, "Caption", UiRect::Stretch(), std::move(caption), fontSize, text, true);
  return button;
}

void Remove(World& world, Ref<Object>& object) {
  if (Object* alive = object.Get()) {
    alive->SetActive(false);
    world.Destroy(*alive);
  }
  // Cleared even though the object lives until the end of the frame, so the caller's test for an
  // empty view holds at once.
  object.Reset();
}

// Converts hue, saturation and value to RGB; seeds 360 apart give the same colour. With the
// defaults, seed 90 gives hue 1.5, chroma 0.5525, x 0.27625 and m 0.2975, so sector 1 yields about
// (0.574, 0.85, 0.298).
UiColor HueColor(std::uint32_t seed, float saturation, float value) {
  const float hue = static_cast<float>(seed % 360u) / 60.0f;
  const float chroma = value * saturation;
  const float x = chroma * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
  const float m = value - chroma;
  const int sector = static_cast<int>(hue);
  const glm::vec3 rgb = sector == 0   ? glm::vec3(chroma, x, 0)
                        : sector == 1 ? glm::vec3(x, chroma, 0)
                        : sector == 2 ? glm::vec3(0, chroma, x)
                        : sector == 3 ? glm::vec3(0, x, chroma)
                        : sector == 4 ? glm::vec3(x, 0, chroma)
                                      : glm::vec3(chroma, 0, x);
  return {rgb + m, 1};
}

// Accepts a null label, which is what a Ref gives once its widget is gone.
void SetText(TextLabel* label, std::string_view text) {
  if (label && label->text != text) label->text = std::string(text);
}

}  // namespace engine::sdk::detail
