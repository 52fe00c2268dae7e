// gameplay/texttyper: types out the text of its label one character at a time, with a click.
//
// In Awake (the first time its object is active) it takes the text of the TextLabel on its own
// object as `story`, empties the label and starts PlayText. PlayText walks `story` in UTF-16 code
// units: for each unit it appends to the label, waits 0.125 s of game time, then plays the click
// through GameController::Instance->Typerclip_() (skipped when no controller is running). So a text
// of n units shows its first character at once and gives n clicks over 0.125 * n seconds.
// The label stays valid UTF-8: a code point outside the Basic Multilingual Plane (two units) is
// appended whole at its first unit, and its second unit appends nothing but still waits and clicks.
// Bytes that are not valid UTF-8 count as one unit each and show as U+FFFD.
//
// Lifetime: once per creation of the object; the routine ends if the object is deactivated.
// Without a TextLabel on the object nothing is typed (one warning).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/ui.h"

class Texttyper : public engine::Behaviour {
 public:
  // What PlayText appends at each step of `text`: one entry per UTF-16 code unit (possibly empty).
  static std::vector<std::string> TypingSteps(std::string_view text);
  static constexpr double kSecondsPerCharacter = 0.125;

  engine::Routine PlayText();

  const std::string& Story() const { return story; }

  void Awake() override;

 private:
  engine::Ref<engine::TextLabel> label;
  std::string story;
};
