/*
 * Turns sounds into short caption lines and keeps them for a few seconds. Hear filters a sound by
 * the captions setting and by what the camera sees, then stores finished text with the game time
 * at which it ends. Update drops what has ended and joins the rest into the one label. The side is
 * worked out only in Hear, so a caption keeps its arrow when the camera turns afterwards.
 */
#include "scenes/feel/captions.h"

#include <algorithm>
#include <array>

#include "engine/core/world.h"
#include "engine/settings/settings.h"
#include "scenes/feel/view.h"

namespace scenes::feel {
namespace {

struct Wording {
  const char* what;
  bool onlyOutOfView;
};
// Indexed by the value of Heard, so the rows must stay in the order of that enum.
constexpr std::array<Wording, 4> kWordings = {{
    {"Siren: a ranger is closing in", false},
    {"Crash: something smashed", true},
    {"Crash: a bus smashed", true},
    {"Rumble: a house came down", true},
}};

struct Side {
  const char* arrow;
  const char* words;
};

// Where the sound comes from, seen through the camera.
Side SideOf(const CanvasView& view, const CanvasView::Spot& spot) {
  // Depth comes first, so a point behind the camera gets no left or right from its x. On a canvas
  // 1920 wide, x 480 gives 0.25, to the left, and 960 gives 0.5, ahead.
  if (spot.depth <= 0) return {"\u2193", "behind you"};
  const float x = spot.point.x / std::max(view.canvas.x, 1.0f);
  if (x < 0.3f) return {"\u2190", "to the left"};
  return x > 0.7f ? Side{"\u2192", "to the right"} : Side{"\u2191", "ahead"};
}

}  // namespace

Heard HeardOf(CueKind kind) {
  switch (kind) {
    case CueKind::Bus:
      return Heard::BusSmash;
    case CueKind::House:
      return Heard::HouseSmash;
    // Bite would land here too, but FeedbackCue::Update keeps bites from getting this far.
    default:
      return Heard::PropSmash;
  }
}

void Captions::Awake() {
  Instance = engine::Ref<Captions>(this);
  const engine::EngineSettings* settings = GetWorld().GetServices().settings;
  on = settings && settings->Captions();
  Show(false);
}

void Captions::Hear(Heard heard, glm::vec3 place) {
  if (!on) return;
  const Wording& wording = kWordings[static_cast<std::size_t>(heard)];
  const CanvasView view = CanvasView::Of(camera.Get(), GetWorld());
  if (!view.valid) return;
  const CanvasView::Spot spot = view.Project(place);
  if (wording.onlyOutOfView && view.Shows(spot)) return;
  const double until = GetWorld().GetTime().gameTime + kShowSeconds;
  const Side side = SideOf(view, spot);
  std::string text = std::string(side.arrow) + " " + wording.what + " (" + side.words + ")";
  // Removing before adding moves a repeated caption to the bottom. One entry at most is added per
  // call, so erasing one is enough to return to kLines.
  std::erase_if(entries, [&](const Entry& entry) { return entry.heard == heard; });
  entries.push_back({heard, std::move(text), until});
  if (entries.size() > kLines) entries.erase(entries.begin());
}

std::string Captions::Shown() const {
  const engine::TextLabel* label = line.Get();
  return label && label->GetObject().ActiveInHierarchy() ? label->text : std::string();
}

bool Captions::Covered() const {
  if (GetWorld().GetTime().timeScale <= 0) return true;
  return std::any_of(covers.begin(), covers.end(), [](const engine::Ref<engine::Object>& each) {
    const engine::Object* cover = each.Get();
    return cover && cover->ActiveInHierarchy();
  });
}

void Captions::Show(bool visible) {
  engine::TextLabel* label = line.Get();
  engine::Object* backing = label ? label->GetObject().Parent() : nullptr;
  if (backing && backing->ActiveSelf() != visible) backing->SetActive(visible);
}

void Captions::Update() {
  const double now = GetWorld().GetTime().gameTime;
  // Runs before the cover test, so captions also run out behind a panel while game time passes.
  std::erase_if(entries, [now](const Entry& entry) { return entry.until <= now; });
  const bool visible = !entries.empty() && !Covered();
  Show(visible);
  if (!visible) return;
  std::string text;
  for (const Entry& entry : entries) text += (text.empty() ? "" : "\n") + entry.text;
  if (engine::TextLabel* label = line.Get()) label->text = std::move(text);
}

}  // namespace scenes::feel
