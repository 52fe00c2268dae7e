// The settings' second page: a table of the actions' keys and gamepad buttons with a reset, and
// the choice rows of the attack mode, the text size, the colour-safe palette, the captions and
// reduced motion. Its body starts below the top banner, as the first page's does.
#include <string>

#include "menus/control_settings.h"
#include "scenes/kit/widgets.h"
#include "scenes/screens/menu_detail.h"
#include "scenes/screens/parts.h"

namespace scenes::screens {
namespace {

using engine::Object;
using engine::UiRect;
using ObjectRef = engine::Ref<Object>;
namespace colours = kit::colours;

// A phone in landscape shows a reference pixel as one device pixel, three to a CSS pixel: every
// text is at least 36 tall and every control at least 72 on a side, to be read and pressed there.
constexpr float kText = 36;
constexpr float kControl = 72;

constexpr glm::vec2 kBody{1840, 900};
constexpr float kBodyDown = 40;  // clear of the top banner at every window shape

// The table of bindings, on the left.
constexpr float kTableTop = 112;
constexpr float kRowPitch = kControl + 8;
constexpr glm::vec2 kSlotSize{220, kControl};
constexpr float kColumns[] = {360, 600, 840};  // key, second key, gamepad (left edges)
constexpr float kPadWidth = 260;

// The choice rows, on the right.
constexpr float kChoicesLeft = 1170;
constexpr float kChoicesTop = 112;
constexpr float kChoicePitch = 140;

engine::TextLabel& AddLeftText(engine::World& world, const char* name, Object& parent, glm::vec2 at,
                               glm::vec2 size, std::string text, float fontSize) {
  auto& label = kit::AddText(world, name, parent, UiRect::Fixed({0, 0}, at, size), std::move(text), fontSize);
  label.align = engine::TextAlign::Left;
  return label;
}

engine::TextLabel& Caption(engine::Button& button) {
  return *button.GetObject().Find("Caption")->GetComponent<engine::TextLabel>();
}

void BuildBindingTable(engine::World& world, Object& body, ControlSettings& controls) {
  const char* headings[] = {"KEY", "2ND KEY", "GAMEPAD"};
  AddLeftText(world, "Action", body, {40, kTableTop}, {300, 44}, "ACTION", kText).color = colours::kGold;
  for (std::size_t c = 0; c < std::size(headings); ++c)
    AddLeftText(world, headings[c], body, {kColumns[c] + 10, kTableTop}, {240, 44}, headings[c], kText)
        .color = colours::kGold;
  for (std::size_t i = 0; i < engine::kActionCount; ++i) {
    const auto action = static_cast<engine::Action>(i);
    const std::string name(engine::ActionButtonName(action));
    const float y = kTableTop + 48 + kRowPitch * static_cast<float>(i);
    Object& row = kit::Widget(world, name.c_str(), body, UiRect::Fixed({0, 0}, {0, y}, {1100, kSlotSize.y}));
    AddLeftText(world, "Label", row, {40, 0}, {310, kSlotSize.y}, std::string(ControlSettings::Title(action)),
                kText);
    ControlSettings::Row& labels = controls.Rows[i];
    const char* slots[] = {"Key", "Key2"};
    for (std::size_t slot = 0; slot < engine::kKeysPerAction; ++slot) {
      auto& button =
          kit::AddButton(world, slots[slot], row, UiRect::Fixed({0, 0}, {kColumns[slot], 0}, kSlotSize),
                         colours::kMenuButton, "", kText, 16);
      button.Bind(controls, &ControlSettings::RemapKey, static_cast<int>(i * engine::kKeysPerAction + slot));
      labels.keys[slot] = engine::Ref<engine::TextLabel>(Caption(button));
    }
    auto& pad =
        kit::AddButton(world, "Pad", row, UiRect::Fixed({0, 0}, {kColumns[2], 0}, {kPadWidth, kSlotSize.y}),
                       {0.3f, 0.3f, 0.45f, 1}, "", kText, 16);
    pad.Bind(controls, &ControlSettings::RemapPad, static_cast<int>(i));
    labels.pad = engine::Ref<engine::TextLabel>(Caption(pad));
  }
  const float below = kTableTop + 48 + kRowPitch * static_cast<float>(engine::kActionCount) + 12;
  kit::AddButton(world, "Reset", body, UiRect::Fixed({0, 0}, {40, below}, {380, kControl}),
                 {0.55f, 0.2f, 0.2f, 1}, "RESET CONTROLS", kText, 20)
      .Bind(controls, &ControlSettings::ResetControls);
  auto& message = AddLeftText(world, "Message", body, {450, below}, {1350, kControl}, "", kText);
  message.bold = false;
  controls.Message = engine::Ref<engine::TextLabel>(message);
}

struct ChoiceRow {
  const char* name;
  const char* label;
  engine::SettingKey key;
  void (ControlSettings::*choose)(int);
  struct Option {
    const char* caption;
    int value;
  };
  std::vector<Option> options;
};

void BuildChoiceRows(engine::World& world, Object& body, ControlSettings& controls) {
  const ChoiceRow rows[] = {
      {"AttackMode",
       "ATTACK KEY",
       engine::kAttackMode,
       &ControlSettings::SetAttackMode,
       {{"HOLD", 0}, {"TOGGLE", 1}}},
      {"TextSize",
       "TEXT SIZE",
       engine::kTextScale,
       &ControlSettings::SetTextScale,
       {{"100 %", 100}, {"125 %", 125}, {"150 %", 150}}},
      {"ColourSafe",
       "COLOUR-SAFE PALETTE",
       engine::kColourSafePalette,
       &ControlSettings::SetColourSafePalette,
       {{"OFF", 0}, {"ON", 1}}},
      {"Captions", "CAPTIONS", engine::kCaptions, &ControlSettings::SetCaptions, {{"OFF", 0}, {"ON", 1}}},
      {"ReducedMotion",
       "REDUCED MOTION",
       engine::kReducedMotion,
       &ControlSettings::SetReducedMotion,
       {{"OFF", 0}, {"ON", 1}}},
  };
  for (std::size_t r = 0; r < std::size(rows); ++r) {
    const ChoiceRow& each = rows[r];
    const float y = kChoicesTop + kChoicePitch * static_cast<float>(r);
    Object& row = kit::Widget(world, each.name, body, UiRect::Fixed({0, 0}, {kChoicesLeft, y}, {640, 136}));
    AddLeftText(world, "Label", row, {0, 0}, {640, 44}, each.label, kText);
    float x = 0;
    for (const ChoiceRow::Option& option : each.options) {
      auto& button =
          kit::AddButton(world, option.caption, row, UiRect::Fixed({0, 0}, {x, 48}, {190, kControl}),
                         colours::kMenuButton, option.caption, kText, 16);
      button.Bind(controls, each.choose, option.value);
      Object& mark = kit::AddPanel(world, "Chosen", button.GetObject(),
                                   UiRect::Fixed({0.5f, 1}, {0, 14}, {150, 8}), colours::kGold, 4);
      mark.SetActive(false);
      controls.Choices.push_back({each.key, option.value, ObjectRef(mark)});
      x += 210;
    }
  }
}

// Shows `to` in place of `from`.
void Switch(const ObjectRef& from, const ObjectRef& to) {
  if (Object* alive = from.Get()) alive->SetActive(false);
  if (Object* alive = to.Get()) alive->SetActive(true);
}

}  // namespace

Object& BuildControlsPanel(MenuBuild& build, Object& settingsPage) {
  engine::World& world = build.world;
  Object& dialog = AddDialog(world, "Controls", build.canvas, kBody, nullptr, 0, kBodyDown);
  Object& body = *dialog.Find("Body");
  auto& controls = dialog.AddComponent<ControlSettings>();
  // Between the way back and the close button; it keeps one line at every text size.
  kit::AddText(world, "Heading", body, UiRect::Fixed({0.5f, 0}, {0, 20}, {1000, 80}),
               "CONTROLS & ACCESSIBILITY", 52, colours::kGold);
  const ObjectRef page1(settingsPage), page2(dialog);
  kit::AddButton(world, "SoundAndGraphics", body, UiRect::Fixed({0, 0}, {30, 20}, {420, 80}),
                 colours::kMenuButton, "< SOUND & GRAPHICS", kText, 20)
      .AddListener([page1, page2] { Switch(page2, page1); });
  AddCloseButton(world, body).AddListener([page2] {
    if (Object* alive = page2.Get()) alive->SetActive(false);
  });
  BuildBindingTable(world, body, controls);
  BuildChoiceRows(world, body, controls);

  // The first page's way here, under its two rows.
  Object& first = *settingsPage.Find("Body");
  kit::AddButton(world, "Controls", first, UiRect::Fixed({0.5f, 1}, {0, -30}, {760, 80}),
                 colours::kMenuButton, "CONTROLS & ACCESSIBILITY >", 38)
      .AddListener([page1, page2] { Switch(page1, page2); });
  return dialog;
}

}  // namespace scenes::screens
