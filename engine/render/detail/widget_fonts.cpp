#include "engine/render/detail/widget_fonts.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine::render::detail {
namespace {

constexpr const char* kTag = "UI";
constexpr const char* kRegularFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Latin-1 and the few symbols game text uses (dashes, quotes, bullet, ellipsis, euro, arrows,
// stars, check mark); DejaVu has them all.
constexpr ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0x2190,
                               0x2193, 0x2605, 0x2606, 0x2713, 0x2713, 0};

// Read at its own size: a file grown a buffer at a time would keep up to twice its size.
std::vector<unsigned char> ReadFont(const char* file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
  in.seekg(0);
  if (bytes.empty() || !in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
  if (bytes.empty()) log::Warning(kTag, "cannot read ", file, "; widget text uses the built-in font");
  return bytes;
}

float Clamped(float pixels) { return std::clamp(pixels, WidgetFonts::kMinPixels, WidgetFonts::kMaxPixels); }

// Rounding to a whole pixel is off by at most 0.5, so a size baked for a request always serves it:
// 12.5 bakes 13, a difference of 0.5.
bool Serves(int baked, float pixels) {
  return std::abs(static_cast<float>(baked) - pixels) <= std::max(0.5f, 0.04f * pixels);
}

}  // namespace

WidgetFonts::WidgetFonts() : regular(ReadFont(kRegularFile)), bold(ReadFont(kBoldFile)) {
  atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
}

WidgetFonts::~WidgetFonts() = default;

WidgetFonts::Baked* WidgetFonts::Serving(float pixelSize, bool wantBold) {
  for (Baked& face : baked) {
    if (face.bold == wantBold && Serves(face.pixels, pixelSize)) return &face;
  }
  return nullptr;
}

bool WidgetFonts::Prepare(const std::vector<DrawCommand>& commands) {
  ++frame;
  std::vector<Baked> missing;
  for (const DrawCommand& command : commands) {
    if (command.kind != DrawKind::Text || command.text.empty()) continue;
    const float pixels = Clamped(command.fontSize);
    if (Baked* face = Serving(pixels, command.bold)) {
      face->lastUsed = frame;
      continue;
    }
    const int rounded = static_cast<int>(std::lround(pixels));
    // Requests in one list share a new size where they can: after 20 is listed, 20.5 adds nothing,
    // as 0.5 is within its tolerance of 0.82.
    const bool listed = std::any_of(missing.begin(), missing.end(), [&](const Baked& b) {
      return b.bold == command.bold && Serves(b.pixels, pixels);
    });
    if (!listed) missing.push_back({rounded, command.bold, nullptr, frame});
  }
  if (missing.empty()) return false;
  // With nothing baked there is no size to scale, so the first bake skips the wait. After a
  // rebuild at frame 100, the next can happen at frame 110.
  if (!baked.empty() && frame - lastRebuild < static_cast<std::uint64_t>(kRebuildGap)) return false;

  // Keep what was used lately, newest first, so the cap drops the stalest.
  std::vector<Baked> wanted = std::move(missing);
  for (const Baked& face : baked) {
    if (frame - face.lastUsed < static_cast<std::uint64_t>(kForgetFrames)) wanted.push_back(face);
  }
  std::stable_sort(wanted.begin(), wanted.end(),
                   [](const Baked& a, const Baked& b) { return a.lastUsed > b.lastUsed; });
  std::size_t kept[2] = {0, 0};
  std::erase_if(wanted, [&](const Baked& face) { return ++kept[face.bold ? 1 : 0] > kMaxSizesPerFace; });
  Rebuild(wanted);
  lastRebuild = frame;
  return true;
}

ImFont* WidgetFonts::AddFace(int pixels, bool wantBold) {
  // Bold falls back to the regular file before the built-in font.
  std::vector<unsigned char>& data = wantBold && !bold.empty() ? bold : regular;
  ImFontConfig config;
  config.SizePixels = static_cast<float>(pixels);
  // Baked at the size it is drawn at: no oversampling needed, and snapped glyphs stay sharp.
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  if (data.empty()) return atlas.AddFontDefault(&config);
  // The vectors keep the bytes for later rebuilds; an owning atlas would free them in Clear.
  config.FontDataOwnedByAtlas = false;
  return atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), config.SizePixels, &config,
                                    kGlyphs);
}

void WidgetFonts::Rebuild(const std::vector<Baked>& wanted) {
  const ImTextureID texture = atlas.TexID;
  atlas.Clear();
  baked = wanted;
  for (Baked& face : baked) face.font = AddFace(face.pixels, face.bold);
  if (!atlas.Build()) {
    log::Error(kTag, "the widget font atlas cannot be built; widget text is not drawn");
    atlas.Clear();
    baked.clear();
  }
  // The atlas keeps a copy of the font file for each face it was given; baked faces need none of
  // them, and the next rebuild starts again from the files read once.
  atlas.ClearInputData();
  atlas.TexID = texture;
}

const ImFont* WidgetFonts::Find(float pixelSize, bool wantBold) const {
  const float pixels = Clamped(pixelSize);
  const Baked* best = nullptr;
  float bestScore = 0;
  for (const Baked& face : baked) {
    // Another weight only when this one has no size at all.
    const float score = std::abs(std::log(static_cast<float>(face.pixels) / pixels)) +
                        (face.bold == wantBold ? 0.0f : 100.0f);
    if (!best || score < bestScore) best = &face, bestScore = score;
  }
  return best ? best->font : nullptr;
}

const unsigned char* WidgetFonts::Pixels(int& width, int& height) const {
  // Read as built: asking the atlas for them would build it anew from input it no longer has.
  width = height = 0;
  if (baked.empty() || !atlas.TexPixelsAlpha8) return nullptr;
  width = atlas.TexWidth;
  height = atlas.TexHeight;
  return atlas.TexPixelsAlpha8;
}

void WidgetFonts::ReleasePixels() { atlas.ClearTexData(); }

}  // namespace engine::render::detail
