// scenes/feel/guidance: where to go and what is coming.
//
// - Target arrows: for each target kind the level still asks for (its counter above 0), the nearest
//   prey or counted prop of that kind that is off screen gets a marker at the screen's edge, toward
//   it: the kind's own shape, colour and letter (marks.h) and an arrow pointing its way.
// - Captor marker: the nearest captor within `captorRange` that is off screen gets a red marker at
//   the edge the same way.
// - Warning: while the nearest captor within `warnRange` closes in (or is within half of it), the
//   edge of the screen on its side (ahead, behind, left or right of the view) glows red, stronger
//   the nearer it is, beating at kBeatHertz (far below the 3 a second that can set off a seizure;
//   steady with the engine settings' reduced motion, read when it wakes), and the siren plays as
//   the warning begins and every `sirenSeconds` while it lasts (captioned, captions.h).
// - Markers keep off the controls (`keepClear`: the joystick, the attack control, the buttons by
//   the edges): one that comes out over a shown control slides along its edge toward the middle
//   until it is clear of it.
// Nothing shows while any of `covers` is active in the hierarchy (the pause panel, the task panel,
// the tutorial, the ad countdown, the loading overlay, the level's end messages) or the game is
// paused. The level is searched kSearchSeconds apart, as the bot does; places are followed every
// frame.
//
// Lifetimes: fields per scene; the search results are handles that read empty once their objects go.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "gameplay/level_targets.h"
#include "scenes/feel/marks.h"

namespace scenes::feel {

struct CanvasView;

class Guidance : public engine::Behaviour {
 public:
  static constexpr double kSearchSeconds = 0.25;
  static constexpr float kBeatHertz = 1.4f;
  enum Side { Left, Top, Right, Bottom };

  engine::Ref<engine::Object> camera;
  std::vector<engine::Ref<engine::Object>> covers;
  // Widgets placed on the HUD's canvas itself (their rects laid out in the whole canvas).
  std::vector<engine::Ref<engine::Object>> keepClear;
  // Each marker has children "Arrow" (a UiShape) and "Icon"; hidden while not in use.
  std::array<engine::Ref<engine::Object>, gameplay::kTargetCount> markers;
  engine::Ref<engine::Object> captorMarker;
  // By Side: strips from the edge inward, each over the last, so their glow fades toward the middle.
  std::array<std::vector<engine::Ref<engine::Panel>>, 4> edges;
  engine::Ref<engine::AudioSource> siren;
  engine::AudioClip sirenClip;
  float captorRange = 40;
  float warnRange = 30;
  double sirenSeconds = 2.5;

  // For tests: what the latest frame showed.
  bool Warning() const { return warning; }
  Side WarningSide() const { return side; }

  void Awake() override;
  void Update() override;

 private:
  void Search();
  bool Covered() const;
  void HideAll();
  void ShowMarker(engine::Object& marker, const engine::Object* goal, const CanvasView& view);
  void Warn(const engine::Object* animal, const CanvasView& view, float dt);
  void Spread();
  void KeepOffControls(const CanvasView& view);

  double nextSearch = -1;
  std::array<engine::Ref<engine::Object>, gameplay::kTargetCount> nearest;
  std::vector<engine::Ref<engine::Object>> captors;
  float lastThreat = -1;  // distance of the nearest captor at the previous search
  bool closing = false;
  bool warning = false;
  Side side = Top;
  double sirenAt = -1;
  float glow = 0;
  double clock = 0;
  bool reducedMotion = false;
};

}  // namespace scenes::feel
