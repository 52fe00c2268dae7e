/*
 * Points the player to the nearest of each target still needed and warns of captors. Search, run
 * at intervals, stores references to those targets and to the captors; between searches Update
 * follows the stored objects every frame. ShowMarker and Warn first put each visible marker at its
 * own place on the edge, then Spread separates them, and KeepOffControls has the last word. That
 * order matters because the last two steps shift positions set earlier in the same frame. When
 * something covers the view, or there is no valid view, everything is hidden instead.
 */
#include "scenes/feel/guidance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/settings/settings.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/game_controller.h"
#include "gameplay/object_break.h"
#include "scenes/feel/captions.h"
#include "scenes/feel/view.h"

namespace scenes::feel {

namespace {

constexpr glm::vec4 kEdgeInset{110, 260, 110, 110};  // left, top, right, bottom: clear of the HUD's rows
constexpr float kArrowOffset = 62;
constexpr float kMarkerSpacing = 96;  // reference pixels between the centres of two markers
constexpr float kMarkerReach = 84;    // from a marker's centre to the tip of its arrow, and a little
constexpr float kEdgeAlpha = 0.3f;    // of each strip; where all overlap, at the very edge, about 0.65

// Distance over the ground: height is left out, so something high up counts as near when the
// animal is below it.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool Needed(const GameController& controller, std::optional<gameplay::Target> target) {
  // kCounters holds pointers to members, so this reads the given controller's own counter. An
  // empty target is ruled out first, as it has no index.
  return target && controller.*GameController::kCounters[gameplay::Index(*target)] > 0;
}

}  // namespace

bool Guidance::Covered() const {
  if (GetWorld().GetTime().timeScale <= 0) return true;
  return std::any_of(covers.begin(), covers.end(), [](const engine::Ref<engine::Object>& each) {
    const engine::Object* cover = each.Get();
    return cover && cover->ActiveInHierarchy();
  });
}

void Guidance::HideAll() {
  for (const auto& marker : markers)
    if (engine::Object* shown = marker.Get(); shown && shown->ActiveSelf()) shown->SetActive(false);
  if (engine::Object* shown = captorMarker.Get(); shown && shown->ActiveSelf()) shown->SetActive(false);
  for (const auto& strips : edges)
    for (const auto& strip : strips)
      if (engine::Panel* panel = strip.Get()) panel->color.a = 0;
  // A captor still close when the cover goes then counts as a new warning, and the siren sounds at
  // once without waiting for sirenAt.
  warning = false;
}

void Guidance::Search() {
  const GameController* controller = GameController::Instance.Get();
  const engine::Object* animal = GetWorld().FindWithTag("Animal");
  // Cleared before the early return, so no old target or captor stays marked when the controller
  // or the animal is missing.
  nearest = {};
  captors.clear();
  if (!controller || !animal) return;
  const glm::vec3 from = animal->Position();
  std::array<float, gameplay::kTargetCount> best;
  best.fill(std::numeric_limits<float>::max());
  const auto consider = [&](std::optional<gameplay::Target> target, engine::Object& object) {
    if (!Needed(*controller, target)) return;
    const std::size_t slot = gameplay::Index(*target);
    const float distance = Flat(object.Position(), from);
    // One slot per target, so a crowd of the same kind yields a single marker, on its nearest
    // member.
    if (distance < best[slot]) best[slot] = distance, nearest[slot] = engine::Ref<engine::Object>(object);
  };
  for (engine::Behaviour* behaviour : GetWorld().ActiveBehaviours()) {
    if (!behaviour->Enabled()) continue;
    engine::Object& object = behaviour->GetObject();
    if (const auto* prey = engine::ComponentAs<AnimalAttack>(behaviour)) {
      if (!prey->Caught()) consider(gameplay::TargetOfCode(prey->ID, gameplay::CodeOwner::Prey), object);
    } else if (const auto* prop = engine::ComponentAs<ObjectBreak>(behaviour)) {
      consider(gameplay::TargetOfCode(prop->myID, gameplay::CodeOwner::Prop), object);
    } else if (engine::ComponentAs<AnimalAttck_Main>(behaviour)) {
      captors.emplace_back(object);
    }
  }
}

void Guidance::ShowMarker(engine::Object& marker, const engine::Object* goal, const CanvasView& view) {
  const CanvasView::Spot spot =
      goal ? view.Project(goal->Position() + glm::vec3(0, 1, 0)) : CanvasView::Spot{};
  // Tested every frame, so a goal that was hidden after the last Search loses its marker now and
  // not at the next one.
  const bool show = goal && goal->ActiveInHierarchy() && !view.Shows(spot, 40);
  if (marker.ActiveSelf() != show) marker.SetActive(show);
  if (!show) return;
  const CanvasView::Edge edge = view.ToEdge(spot, kEdgeInset);
  if (auto* rect = marker.GetComponent<engine::UiRect>()) rect->anchoredPosition = edge.point;
  if (engine::Object* arrow = marker.Find("Arrow")) {
    if (auto* rect = arrow->GetComponent<engine::UiRect>())
      rect->anchoredPosition = edge.direction * kArrowOffset;
    // The arrow's zero is up, with canvas y growing downwards: direction (0, -1) gives 0 degrees,
    // (1, 0) gives 90 and (0, 1) gives 180.
    if (auto* shape = arrow->GetComponent<engine::UiShape>())
      shape->rotationDegrees = glm::degrees(std::atan2(edge.direction.x, -edge.direction.y));
  }
}

void Guidance::Warn(const engine::Object* animal, const CanvasView& view, float dt) {
  const engine::Object* threat = nullptr;
  float distance = std::numeric_limits<float>::max();
  for (const auto& each : captors) {
    const engine::Object* captor = each.Get();
    if (!captor || !captor->ActiveInHierarchy() || !animal) continue;
    const float d = Flat(captor->Position(), animal->Position());
    if (d < distance) distance = d, threat = captor;
  }
  // Beyond captorRange a null goal is passed, which makes ShowMarker hide the marker.
  if (engine::Object* marker = captorMarker.Get())
    ShowMarker(*marker, threat && distance <= captorRange ? threat : nullptr, view);
  const bool wasWarning = warning;
  // In the outer half of warnRange only an approaching captor warns; in the inner half any does.
  // With a range of 20, one at 15 must be closing in, while one at 9 warns even standing still.
  warning = threat && distance <= warnRange && (closing || distance <= warnRange * 0.5f);
  const double now = GetWorld().GetTime().gameTime;
  if (warning) {
    const CanvasView::Spot spot = view.Project(threat->Position());
    const float x = spot.point.x / std::max(view.canvas.x, 1.0f);
    side = spot.depth <= 0 ? Bottom : x < 0.3f ? Left : x > 0.7f ? Right : Top;
    // Sounds at the start of a warning, then again every sirenSeconds while it lasts.
    if (!wasWarning || now >= sirenAt) {
      if (engine::AudioSource* source = siren.Get()) source->PlayOneShot(sirenClip);
      if (Captions* captions = Captions::Instance.Get()) captions->Hear(Heard::Siren, threat->Position());
      sirenAt = now + sirenSeconds;
    }
  }
  // The glow eases in and out and beats while it lasts.
  const float wanted = warning ? std::clamp(1.2f - distance / warnRange, 0.5f, 1.0f) : 0;
  // The cap at 1 keeps a long frame from overshooting: from 0.125 seconds on, the glow lands right
  // on the wanted value. `side` is kept when the warning ends, so the glow fades out on the edge
  // where it was.
  glow += (wanted - glow) * std::min(1.0f, dt * 8);
  clock += dt;
  // Swings between 0.5 and 1, so a full glow moves the strip's alpha between 0.15 and 0.3. Reduced
  // motion holds it steady at the top.
  const float beat =
      reducedMotion ? 1.0f : 0.75f + 0.25f * std::sin(static_cast<float>(clock) * 6.2831853f * kBeatHertz);
  for (std::size_t i = 0; i < edges.size(); ++i)
    for (const auto& strip : edges[i])
      if (engine::Panel* panel = strip.Get())
        panel->color.a = static_cast<Side>(i) == side ? kEdgeAlpha * glow * beat : 0;
}

void Guidance::Awake() {
  const engine::EngineSettings* settings = GetWorld().GetServices().settings;
  // Read once on waking; without settings, motion stays on.
  reducedMotion = settings && settings->ReducedMotion();
}

void Guidance::Update() {
  if (Covered()) {
    HideAll();
    return;
  }
  const double now = GetWorld().GetTime().gameTime;
  const engine::Object* animal = GetWorld().FindWithTag("Animal");
  // Search walks every active behaviour, so it runs on a timer and not each frame.
  if (now >= nextSearch) {
    nextSearch = now + kSearchSeconds;
    Search();
    float threat = std::numeric_limits<float>::max();
    for (const auto& each : captors)
      if (const engine::Object* captor = each.Get(); captor && animal)
        threat = std::min(threat, Flat(captor->Position(), animal->Position()));
    // Compares the nearest distance at two searches, whichever captor it belongs to. From 10 to
    // 9.9 is closing in, while 10 to 9.97 is within the tolerance. A lastThreat of -1 means there
    // was none to measure, so a captor's first appearance does not count as closing.
    closing = lastThreat >= 0 && threat < lastThreat - 0.05f;
    lastThreat = threat < std::numeric_limits<float>::max() ? threat : -1;
  }
  const CanvasView view = CanvasView::Of(camera.Get(), GetWorld());
  if (!view.valid) {
    HideAll();
    return;
  }
  for (std::size_t i = 0; i < markers.size(); ++i)
    if (engine::Object* marker = markers[i].Get()) ShowMarker(*marker, nearest[i].Get(), view);
  Warn(animal, view, GetWorld().GetTime().scaledDeltaTime);
  Spread();
  KeepOffControls(view);
}

// Markers that come out on the same stretch of edge are set side by side along it, the captor's
// staying where it points.
void Guidance::Spread() {
  std::array<engine::UiRect*, gameplay::kTargetCount + 1> placed{};
  std::size_t count = 0;
  const auto place = [&](engine::Object* marker) {
    if (!marker || !marker->ActiveSelf()) return;
    auto* rect = marker->GetComponent<engine::UiRect>();
    const engine::Object* arrow = marker->Find("Arrow");
    const auto* pointer = arrow ? arrow->GetComponent<engine::UiRect>() : nullptr;
    if (!rect || !pointer) return;
    const glm::vec2 out = glm::length(pointer->anchoredPosition) > 0
                              ? glm::normalize(pointer->anchoredPosition)
                              : glm::vec2(0, -1);
    // A quarter turn from the outward direction, which runs clockwise round the screen: right
    // along the top edge, down the right one, left along the bottom.
    const glm::vec2 along{-out.y, out.x};
    // With one marker at x 500 on the top edge, a second at 540 is 40 away and moves to 636, now
    // clear of it. The limit on tries ends the search on a crowded edge, and the marker then stays
    // where it got to.
    for (int tries = 0; tries < static_cast<int>(placed.size()); ++tries) {
      const bool crowded = std::any_of(placed.begin(), placed.begin() + static_cast<std::ptrdiff_t>(count),
                                       [&](const engine::UiRect* other) {
                                         return glm::distance(other->anchoredPosition,
                                                              rect->anchoredPosition) < kMarkerSpacing;
                                       });
      if (!crowded) break;
      rect->anchoredPosition += along * kMarkerSpacing;
    }
    placed[count++] = rect;
  };
  // Placed first, while there is nothing to avoid, so it does not move and the others make way for
  // it.
  place(captorMarker.Get());
  for (const auto& marker : markers) place(marker.Get());
}

// Last, after Spread: a control hidden under a marker is worse than two markers close together.
void Guidance::KeepOffControls(const CanvasView& view) {
  const engine::ScreenRect canvas{{0, 0}, view.canvas};
  std::vector<engine::ScreenRect> zones;
  for (const auto& each : keepClear) {
    const engine::Object* control = each.Get();
    const auto* rect = control ? control->GetComponent<engine::UiRect>() : nullptr;
    if (rect && control->ActiveInHierarchy()) zones.push_back(rect->Compute(canvas));
  }
  const auto apart = [](const engine::ScreenRect& a, const engine::ScreenRect& b) {
    // Rectangles that only touch count as apart, so a marker pushed exactly to a zone's border is
    // not seen as overlapping it.
    return a.Max().x <= b.min.x || b.Max().x <= a.min.x || a.Max().y <= b.min.y || b.Max().y <= a.min.y;
  };
  const auto keepOff = [&](engine::Object* marker) {
    if (!marker || !marker->ActiveSelf()) return;
    auto* rect = marker->GetComponent<engine::UiRect>();
    const engine::Object* arrow = marker->Find("Arrow");
    const auto* pointer = arrow ? arrow->GetComponent<engine::UiRect>() : nullptr;
    if (!rect || !pointer) return;
    // Along the edge it sits on: across on the top and bottom edges, up and down on the sides.
    const glm::vec2 out = pointer->anchoredPosition;
    // Index 0 is x and 1 is y. The arrow's longer component tells which edge the marker sits on.
    const int along = std::abs(out.y) >= std::abs(out.x) ? 0 : 1;
    glm::vec2& at = rect->anchoredPosition;
    for (const engine::ScreenRect& zone : zones) {
      if (apart({at - glm::vec2(kMarkerReach), glm::vec2(2 * kMarkerReach)}, zone)) continue;
      // Moves the marker to the zone's side nearer the middle of the canvas, so it is not pushed
      // off the screen. On a width of 1920, a control from 1500 to 1700 sends it to 1416, and one
      // from 100 to 300 sends it to 384.
      const bool zoneBeyondMiddle = zone.Center()[along] > view.canvas[along] * 0.5f;
      at[along] = zoneBeyondMiddle ? zone.min[along] - kMarkerReach : zone.Max()[along] + kMarkerReach;
    }
  };
  keepOff(captorMarker.Get());
  for (const auto& marker : markers) keepOff(marker.Get());
}

}  // namespace scenes::feel
