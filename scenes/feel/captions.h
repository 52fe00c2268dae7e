// scenes/feel/captions: a caption line at the bottom of the screen for each sound that tells the
// player something they might not see: a captor's siren (a ranger closing in) and a smash out of
// view (a prop, a bus, a house), each with the side it comes from (an arrow and "to the left",
// "to the right", "ahead", "behind you").
//
// - Only while the engine settings' captions are on (read when the behaviour wakes): otherwise
//   Hear does nothing and nothing is ever shown.
// - A caption stays kShowSeconds of game time; a new one goes beneath the others, at most kLines
//   at once (the oldest goes first), and the same caption heard again renews its time and side
//   instead of showing twice.
// - A smash is captioned only when its place is out of view (a smash in view is seen); the siren
//   always is.
// - Nothing shows while any of `covers` is active in the hierarchy or the game is paused; the
//   captions wait (their time is game time).
// Presentation only (scenes/feel): it writes no game value. Lifetimes: fields per scene; Instance
// is the Captions that woke last and reads empty once it is gone.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "scenes/feel/feedback.h"

namespace scenes::feel {

enum class Heard { Siren, PropSmash, BusSmash, HouseSmash };

class Captions : public engine::Behaviour {
 public:
  static inline engine::Ref<Captions> Instance;
  static constexpr double kShowSeconds = 3;
  static constexpr std::size_t kLines = 2;

  engine::Ref<engine::Object> camera;
  engine::Ref<engine::TextLabel> line;  // on a backing panel: its parent, shown with it
  std::vector<engine::Ref<engine::Object>> covers;

  // The sound `heard` played at `place`.
  void Hear(Heard heard, glm::vec3 place);
  // What the line shows now ("" when hidden).
  std::string Shown() const;
  bool On() const { return on; }

  void Awake() override;
  void Update() override;

 private:
  struct Entry {
    Heard heard;
    std::string text;
    double until;
  };
  bool Covered() const;
  void Show(bool visible);

  std::vector<Entry> entries;
  bool on = false;
};

// The sound a feedback cue of this kind stands for.
Heard HeardOf(CueKind kind);

}  // namespace scenes::feel
