/*
 * Builds the widgets and components for a level's feedback, guidance and captions, and wires them
 * together. BuildFeel makes a root widget under the HUD, hangs the three components on it and
 * fills their references to the camera, markers, panels and text. The helpers make the hidden
 * markers, the red strips and the caption line. The returned Feel holds plain pointers to those
 * components, so it must not be used after they are gone.
 */
#include "scenes/feel/build.h"

#include "scenes/kit/hud.h"
#include "scenes/kit/widgets.h"

namespace scenes::feel {
namespace {

using engine::UiRect;

constexpr float kMarkerSize = 84;
constexpr float kArrowSize = 44;
// The strips overlap, so the glow is strongest at the rim: 30 pixels in, all three cover; at 60,
// two; at 120, just the deepest.
constexpr float kEdgeDepths[] = {150, 90, 40};  // reference pixels each strip of the red edge reaches in
// Alpha 0 builds the strips unseen; they show once the alpha of their panels is raised.
const engine::UiColor kEdgeRed{0.95f, 0.08f, 0.05f, 0};
constexpr int kEdgeSortOrder = -1;  // below the HUD (0)
constexpr glm::vec2 kCaptionStrip{1100, 120};
constexpr float kCaptionSize = 34;
const engine::UiColor kCaptionBacking{0.02f, 0.02f, 0.05f, 0.78f};

engine::Object& BuildMarker(engine::World& world, engine::Object& parent, const char* name,
                            const Mark& mark) {
  engine::Object& marker =
      kit::Widget(world, name, parent, UiRect::Fixed({0, 0}, {0, 0}, {kMarkerSize, kMarkerSize}));
  // With the pivot in the centre, a position given to the marker places its middle.
  marker.GetComponent<UiRect>()->pivot = {0.5f, 0.5f};
  engine::Object& arrow =
      kit::Widget(world, "Arrow", marker, UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {kArrowSize, kArrowSize}));
  auto& pointer = arrow.AddComponent<engine::UiShape>();
  pointer.sides = 3;
  pointer.color = mark.colour;
  pointer.outlineWidth = 3;
  BuildMarkIcon(world, marker, UiRect::Stretch(), mark, 40);
  marker.SetActive(false);
  return marker;
}

void BuildEdges(engine::World& world, engine::Object& parent, Guidance& guidance) {
  // The three tables run left, top, right, bottom, with y growing downward, and share their index
  // with guidance.edges. Reorder them together, and in step with Guidance::Top.
  const UiRect rects[] = {UiRect::Stretch({0, 0}, {0, 1}), UiRect::Stretch({0, 0}, {1, 0}),
                          UiRect::Stretch({1, 0}, {1, 1}), UiRect::Stretch({0, 1}, {1, 1})};
  const glm::vec2 across[] = {{1, 0}, {0, 1}, {1, 0}, {0, 1}};
  const glm::vec2 pivot[] = {{0, 0.5f}, {0.5f, 0}, {1, 0.5f}, {0.5f, 1}};
  for (std::size_t i = 0; i < guidance.edges.size(); ++i) {
    for (float depth : kEdgeDepths) {
      UiRect rect = rects[i];
      // A strip stretches along its edge and takes its thickness from the other axis: the left one
      // at depth 150 gets {150, 0}. The pivot on the edge makes it grow inward.
      rect.sizeDelta = across[i] * depth;
      rect.pivot = pivot[i];
      // The top edge glows below the banner's strip, which nothing of the HUD may lie under.
      if (i == Guidance::Top) rect.anchoredPosition = {0, kit::kTopBannerStrip};
      engine::Object& edge = kit::AddPanel(world, "Edge", parent, rect, kEdgeRed, 0);
      auto* panel = edge.GetComponent<engine::Panel>();
      // The glow is decoration and must let taps through.
      panel->blocksPointer = false;
      guidance.edges[i].emplace_back(*panel);
    }
  }
}

// The caption line: a dark strip at the bottom centre, between the joystick and the attack control.
Captions& BuildCaptions(engine::World& world, engine::Object& root, engine::Object& camera) {
  engine::Object& strip = kit::AddPanel(
      world, "Captions", root, UiRect::Fixed({0.5f, 1}, {0, -36}, kCaptionStrip), kCaptionBacking, 18);
  strip.GetComponent<engine::Panel>()->blocksPointer = false;
  auto& line = kit::AddText(world, "Line", strip, UiRect::Stretch({0, 0}, {1, 1}, 10), "", kCaptionSize);
  // The component sits on the root, not on the strip, and reaches its text through `line`.
  auto& captions = root.AddComponent<Captions>();
  captions.camera = engine::Ref<engine::Object>(camera);
  captions.line = engine::Ref<engine::TextLabel>(line);
  return captions;
}

}  // namespace

Feel BuildFeel(engine::World& world, engine::Object& hud, engine::Object& camera,
               const engine::AudioClip& siren) {
  engine::Object& root = kit::Widget(world, "Feel", hud, UiRect::Stretch());
  Feel feel;
  feel.feedback = &root.AddComponent<Feedback>();
  feel.feedback->camera = engine::Ref<engine::Object>(camera);
  feel.feedback->scoreColour = kit::colours::kGold;
  feel.feedback->topClear = kit::kTopBannerStrip + 60;
  BuildFeedbackPools(world, *feel.feedback, root);

  Guidance& guidance = root.AddComponent<Guidance>();
  feel.guidance = &guidance;
  guidance.camera = engine::Ref<engine::Object>(camera);
  // The red edge glows over the play but beneath every widget of the HUD: a canvas of its own,
  // drawn before the HUD's.
  engine::Object& glow = world.CreateObject("WarningEdges");
  // This is an object of its own in the world, not a child of `hud`, so code that walks the HUD's
  // children does not find the strips; guidance.edges does.
  glow.AddComponent<engine::Canvas>().sortOrder = kEdgeSortOrder;
  BuildEdges(world, glow, guidance);
  const Palette palette = PaletteOf(world);
  for (gameplay::Target target : gameplay::kAllTargets) {
    // One slot picks both the mark and the marker's place, so the order of kAllTargets does not
    // matter.
    const std::size_t slot = gameplay::Index(target);
    guidance.markers[slot] =
        engine::Ref<engine::Object>(BuildMarker(world, root, "Marker", TargetMarks(palette)[slot]));
  }
  guidance.captorMarker =
      engine::Ref<engine::Object>(BuildMarker(world, root, "CaptorMarker", CaptorMark(palette)));
  guidance.siren = engine::Ref<engine::AudioSource>(root.AddComponent<engine::AudioSource>());
  guidance.sirenClip = siren;
  feel.captions = &BuildCaptions(world, root, camera);
  return feel;
}

}  // namespace scenes::feel
