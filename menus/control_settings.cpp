/*
 * Rebinds keys and pad buttons and stores menu choices, keeping captions and marks in step. A
 * remap spans several frames: RemapKey or RemapPad hands its target to Await, which sets `pending`
 * and starts the input capture; Update polls the capture and passes a press to Finish; Finish
 * tries it on a copy of the bindings and ends in Apply, which installs, stores and redraws. A
 * choice goes through Choose to the settings and back through ShowChoices. Awake must run first,
 * as it fetches both services, and either may be null.
 */
#include "menus/control_settings.h"

#include <string>
#include <variant>

#include "engine/core/world.h"
#include "menus/detail/scene_refs.h"

namespace {

using engine::Action;
using engine::BindResult;
using engine::Key;
using engine::PadButton;

struct ActionText {
  std::string_view title;  // the row's label
  std::string_view does;   // what an input bound to it does, for the refusals
};
// In the order of engine::Action.
constexpr ActionText kActions[] = {
    {"MOVE LEFT", "moves left"},
    {"MOVE RIGHT", "moves right"},
    {"MOVE FORWARD", "moves forward"},
    {"MOVE BACK", "moves back"},
    {"ATTACK", "attacks"},
    {"PAUSE", "pauses"},
    {"BACK", "goes back"},
    {"SUBMIT", "presses the chosen button"},
};
// Checks the number of rows but not their order: an action added in the middle of the enum needs
// its row at the same position, or later actions show the wrong text.
static_assert(std::size(kActions) == engine::kActionCount);

// Does no range check, so the action must be a real one; Title tests the range before it calls
// this.
const ActionText& Text(Action action) { return kActions[static_cast<std::size_t>(action)]; }

// Key::Unknown stands for an empty slot and shows as "-".
std::string KeyText(Key key) { return key == Key::Unknown ? "-" : std::string(engine::KeyName(key)); }
// In the gamepad column the name alone; in a sentence, said to be the pad's.
std::string PadCaption(PadButton button) { return std::string(engine::PadButtonName(button)); }
std::string PadText(PadButton button) { return "PAD " + PadCaption(button); }

constexpr std::string_view kHint = "Choose a control, then press the key or gamepad button for it.";

}  // namespace

std::string_view ControlSettings::Title(Action action) {
  return static_cast<std::size_t>(action) < engine::kActionCount ? Text(action).title : std::string_view();
}

void ControlSettings::Awake() {
  input = GetWorld().GetServices().input;
  settings = GetWorld().GetServices().settings;
}

void ControlSettings::OnEnable() {
  ShowBindings();
  ShowChoices();
  menus::detail::SetText(Message, std::string(kHint));
}

// Cancels the capture only if this page is waiting for one, then redraws so that no caption is
// left at "...".
void ControlSettings::OnDisable() {
  if (pending && input) input->CancelCapture();
  pending.reset();
  ShowBindings();
}

// ---- Remapping

void ControlSettings::RemapKey(int slot) {
  // With two keys per action, slot 5 gives action 5 / 2 = 2 (MOVE FORWARD) and key slot 5 % 2 = 1,
  // its second key.
  const auto index = static_cast<std::size_t>(slot);
  if (slot < 0 || index >= engine::kActionCount * engine::kKeysPerAction) return;
  Await({static_cast<Action>(index / engine::kKeysPerAction), index % engine::kKeysPerAction});
}

void ControlSettings::RemapPad(int action) {
  if (action < 0 || static_cast<std::size_t>(action) >= engine::kActionCount) return;
  Await({static_cast<Action>(action), std::nullopt});
}

// Without an input service nothing is set, so `pending` implies that a capture was begun.
void ControlSettings::Await(Pending wanted) {
  if (!input) return;
  ShowBindings();  // a wait already running gives way to this one
  pending = wanted;
  input->BeginCapture();
  const Row& row = Rows[static_cast<std::size_t>(wanted.action)];
  const std::string title(Text(wanted.action).title);
  if (!wanted.keySlot) {
    menus::detail::SetText(row.pad, "...");
    menus::detail::SetText(Message,
                           "Press the gamepad button for " + title + " (a key keeps the one it has).");
  } else if (*wanted.keySlot == 0) {
    menus::detail::SetText(row.keys[0], "...");
    menus::detail::SetText(Message, "Press the key for " + title + " (its own key keeps it).");
  } else {
    menus::detail::SetText(row.keys[1], "...");
    menus::detail::SetText(Message, "Press a second key for " + title + " (its own key again empties it).");
  }
}

void ControlSettings::Update() {
  if (!pending || !input) return;
  // The press is looked for first; only when there is none does an ended capture count as
  // abandoned.
  if (const std::optional<engine::Input::Captured> press = input->TakeCapture()) {
    Finish(*press);
  } else if (!input->Capturing()) {  // the capture ended without a press (focus lost)
    pending.reset();
    ShowBindings();
    menus::detail::SetText(Message, std::string(kHint));
  }
}

// Needs `pending` to be set, which Update has checked. It is copied and cleared at once, so every
// way out of here ends the wait.
void ControlSettings::Finish(const engine::Input::Captured& press) {
  const Pending wanted = *pending;
  pending.reset();
  engine::Bindings bindings = input->GetBindings();
  const engine::ActionBinding& old = bindings.Of(wanted.action);
  const std::string title(Text(wanted.action).title);
  // Turned into text before the bind below, because `old` may refer into the copy that the bind
  // changes.
  const std::string kept = wanted.keySlot ? KeyText(old.keys[*wanted.keySlot]) : PadText(old.pad);
  const Key* key = std::get_if<Key>(&press);
  const PadButton* pad = std::get_if<PadButton>(&press);
  // The wrong kind of input was pressed. The copy is still unchanged, so Apply only restores the
  // captions and shows the message.
  if (wanted.keySlot ? !key : !pad) {
    Apply(bindings, title + " keeps " + kept + ".");
    return;
  }
  std::string pressed;
  BindResult result;
  if (wanted.keySlot) {
    // The slot's own key again: the first slot keeps it, the second is emptied.
    const bool own = *key == old.keys[*wanted.keySlot];
    // Binding Key::Unknown is how a slot is emptied: if the second slot holds K, pressing K again
    // clears it, while in the first slot K is simply bound again.
    const Key chosen = own && *wanted.keySlot > 0 ? Key::Unknown : *key;
    pressed = KeyText(*key);
    result = bindings.BindKey(wanted.action, *wanted.keySlot, chosen);
    if (result.Bound()) {
      Apply(bindings,
            chosen == Key::Unknown ? title + " has no second key now." : title + ": " + pressed + ".");
      return;
    }
  } else {
    pressed = PadText(*pad);
    result = bindings.BindPad(wanted.action, *pad);
    if (result.Bound()) {
      Apply(bindings, title + ": " + pressed + ".");
      return;
    }
  }
  // Reached only when the bind was refused. Only Taken names a holder; any other kind of refusal
  // is reported as the window's own key.
  const std::string why = result.kind == BindResult::Kind::Taken
                              ? pressed + " already " + std::string(Text(result.holder).does)
                              : pressed + " is the window's own key";
  Apply(bindings, why + ", so " + title + " keeps " + kept + ".");
}

void ControlSettings::Apply(const engine::Bindings& bindings, std::string message) {
  // Unchanged bindings are neither installed nor stored again, but the redraw below still runs,
  // since a caption may show "...".
  if (input && bindings != input->GetBindings()) {
    input->SetBindings(bindings);
    if (settings) engine::StoreBindings(*settings, bindings);
  }
  ShowBindings();
  menus::detail::SetText(Message, std::move(message));
}

// Ends a running wait first, so that a later press cannot be bound over the defaults.
void ControlSettings::ResetControls() {
  if (pending && input) input->CancelCapture();
  pending.reset();
  if (!input) return;
  input->SetBindings(engine::Bindings::Defaults());
  if (settings) engine::StoreBindings(*settings, input->GetBindings());
  ShowBindings();
  menus::detail::SetText(Message, "Every control is back to its default.");
}

// Rewrites every row from the live bindings, which is also how a "..." caption is removed.
void ControlSettings::ShowBindings() {
  if (!input) return;
  for (std::size_t i = 0; i < engine::kActionCount; ++i) {
    const engine::ActionBinding& binding = input->GetBindings().Of(static_cast<Action>(i));
    for (std::size_t slot = 0; slot < engine::kKeysPerAction; ++slot)
      menus::detail::SetText(Rows[i].keys[slot], KeyText(binding.keys[slot]));
    menus::detail::SetText(Rows[i].pad, PadCaption(binding.pad));
  }
}

// ---- Choices

void ControlSettings::SetAttackMode(int mode) { Choose(engine::kAttackMode, mode); }
void ControlSettings::SetTextScale(int percent) { Choose(engine::kTextScale, percent); }
void ControlSettings::SetColourSafePalette(int on) { Choose(engine::kColourSafePalette, on); }
void ControlSettings::SetCaptions(int on) { Choose(engine::kCaptions, on); }
void ControlSettings::SetReducedMotion(int on) { Choose(engine::kReducedMotion, on); }

// The marks are redrawn from what the settings return, not from `value`; without a settings
// service they stay at the lowest values.
void ControlSettings::Choose(const engine::SettingKey& key, int value) {
  if (settings) settings->Set(key, value);
  ShowChoices();
}

void ControlSettings::ShowChoices() {
  for (const Choice& choice : Choices) {
    // Unset keys read their lowest value: every one of them is off, hold or 100 % by default.
    const int stored = settings ? settings->Get(choice.key, choice.key.min) : choice.key.min;
    // A stored value that no choice of that key carries leaves all of its marks hidden.
    menus::detail::SetActive(choice.mark, stored == choice.value);
  }
}
