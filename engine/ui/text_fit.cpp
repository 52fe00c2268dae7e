// How far a label's text may grow with the text scale: the estimate of its width and the fit.
#include <algorithm>
#include <cctype>

#include "engine/ui/detail/tree.h"

namespace engine {
namespace {

// DejaVu Sans advances in em, measured over the letters game text uses; bold is about a tenth wider.
constexpr float kCapital = 0.74f;
constexpr float kSmall = 0.60f;  // lower case and digits
constexpr float kSpace = 0.32f;
constexpr float kOther = 0.56f;  // punctuation and anything beyond ASCII
constexpr float kBoldWidening = 1.1f;

float Advance(unsigned char c) {
  if (c == ' ') return kSpace;
  if (std::isupper(c)) return kCapital;
  if (std::islower(c) || std::isdigit(c)) return kSmall;
  return kOther;
}

// Lines the text wraps to at `pixels` in `width` (no limit when not positive); 0 when a word alone
// is wider than the width, so it would be cut through.
int WrappedLines(std::string_view text, float pixels, bool bold, float width) {
  int lines = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view paragraph = text.substr(start, end - start);
    ++lines;
    float used = 0;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      const std::size_t wordEnd = std::min(paragraph.find(' ', at), paragraph.size());
      const float word = EstimateTextWidth(paragraph.substr(at, wordEnd - at), pixels, bold);
      if (width > 0 && word > width) return 0;
      const float space = used > 0 ? EstimateTextWidth(" ", pixels, bold) : 0;
      if (width > 0 && used + space + word > width) {
        ++lines;
        used = word;
      } else {
        used += space + word;
      }
      at = wordEnd + 1;
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace

float EstimateTextWidth(std::string_view text, float pixels, bool bold) {
  float ems = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // inside one UTF-8 character
    ems += Advance(byte);
  }
  return ems * pixels * (bold ? kBoldWidening : 1.0f);
}

}  // namespace engine

namespace engine::ui_detail {

float FittedFontSize(const TextLabel& label, float pixels, const ScreenRect& rect, float textScale) {
  constexpr float kStep = 0.05f;  // few distinct sizes, so the renderer bakes few faces
  if (textScale <= 1 || label.text.empty()) return pixels;
  const float width = rect.size.x;
  const int ownLines = WrappedLines(label.text, pixels, label.bold, width);
  const float room = std::max(rect.size.y, static_cast<float>(ownLines) * pixels);
  for (float scale = textScale; scale > 1 + kStep / 2; scale -= kStep) {
    const float size = pixels * scale;
    const int lines = WrappedLines(label.text, size, label.bold, width);
    if (lines > 0 && static_cast<float>(lines) * size <= room + 0.5f) return size;
  }
  return pixels;
}

}  // namespace engine::ui_detail
