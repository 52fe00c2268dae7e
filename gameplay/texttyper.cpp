#include "gameplay/texttyper.h"

#include <array>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "gameplay/game_controller.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The four UTF-8 lead byte forms: lead & mask == value starts a sequence of `length` bytes whose
// value must be at least `minimum` (a smaller one is an overlong form).
struct LeadForm {
  std::uint8_t mask;
  std::uint8_t value;
  std::size_t length;
  char32_t minimum;
};
constexpr std::array<LeadForm, 4> kLeadForms = {{
    {0x80, 0x00, 1, 0},
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
}};

// Length of the well-formed UTF-8 sequence at the start of `text` (overlongs, surrogates and values
// past U+10FFFF are not well formed), or 0.
std::size_t SequenceLength(std::string_view text, char32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  for (const LeadForm& form : kLeadForms) {
    if ((byte(0) & form.mask) != form.value) continue;
    if (text.size() < form.length) return 0;
    codePoint = byte(0) & static_cast<std::uint8_t>(~form.mask);
    for (std::size_t i = 1; i < form.length; ++i) {
      if ((byte(i) & 0xC0) != 0x80) return 0;
      codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < form.minimum || codePoint > 0x10FFFF || surrogate) return 0;
    return form.length;
  }
  return 0;  // a continuation byte or 0xF8..0xFF where a lead should be
}

}  // namespace

std::vector<std::string> Texttyper::TypingSteps(std::string_view text) {
  std::vector<std::string> steps;
  while (!text.empty()) {
    char32_t codePoint = 0;
    const std::size_t length = SequenceLength(text, codePoint);
    if (length == 0) {
      steps.emplace_back(kReplacement);
      text.remove_prefix(1);
      continue;
    }
    steps.emplace_back(text.substr(0, length));
    if (codePoint > 0xFFFF) steps.emplace_back();  // the second UTF-16 unit: a wait and a click
    text.remove_prefix(length);
  }
  return steps;
}

void Texttyper::Awake() {
  label = engine::Ref<engine::TextLabel>(GetObject().GetComponent<engine::TextLabel>());
  if (!label) {
    engine::log::Warning("GAMEPLAY", "Texttyper on '", GetObject().Path(),
                         "' has no TextLabel; nothing is typed");
    return;
  }
  story = label->text;
  label->text.clear();
  StartRoutine(PlayText());
}

engine::Routine Texttyper::PlayText() {
  for (const std::string& piece : TypingSteps(story)) {
    if (engine::TextLabel* shown = label.Get()) shown->text += piece;
    co_await engine::Wait(kSecondsPerCharacter);
    if (GameController* controller = GameController::Instance.Get()) controller->Typerclip_();
  }
}
