// scenes/feel/feedback: the score popup, the debris and dust and the camera shake of each bite and
// break.
//
// A FeedbackCue sits on an effect the game already shows when something is eaten or broken (a
// prey's burst, a prop's burst, a building's dust, a wreck copy). Each time the effect is shown the
// cue fires once, on its first Update (a wreck copy is moved into place only after it is shown),
// and hands its kind, points, size and colours to Feedback::Instance:
// - a "+N" popup in the score's colour rises from the place and fades (none for 0 points);
// - a burst of chunks in the broken thing's colours, with dust: they fly, tumble, fall, bounce and
//   settle on the ground, and shrink away before kLongestPieceSeconds; a bite's smaller crunch
//   comes from the player's mouth (the object tagged "Player");
// - a shake of the follow camera scaled by the kind (a house more than a bus, a bus more than a
//   fence), which the camera drops in reduced motion.
// Pools: kChunks chunks, kPuffs puffs and kPopups popups are made by BuildFeedbackPools; when all
// are busy the oldest is taken. Nothing is allocated per break.
//
// Lifetimes: cue fields per scene; Feedback's pools and pieces per scene; Instance is the Feedback
// that woke last and reads empty once it is gone (cues then do nothing).
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

namespace scenes::feel {

enum class CueKind : std::uint8_t { Bite, Prop, Bus, House };

class FeedbackCue : public engine::Behaviour {
 public:
  CueKind kind = CueKind::Prop;
  int points = 0;  // shown as "+N"; 0 shows no popup
  float size = 4;  // the eaten or broken thing's height: the burst's scale
  std::array<glm::vec3, 4> colours{glm::vec3(0.6f), glm::vec3(0.5f), glm::vec3(0.4f), glm::vec3(0.7f)};

  // The colours covering most of `model`'s surface (its MeshRenderers below it), most first, and its
  // height.
  void TakeLookOf(const engine::Object& model);

  void OnEnable() override { pending = true; }
  void Update() override;

 private:
  bool pending = false;
};

class Feedback : public engine::Behaviour {
 public:
  static inline engine::Ref<Feedback> Instance;
  static constexpr int kChunks = 160;
  static constexpr int kPuffs = 24;
  static constexpr int kPopups = 8;
  static constexpr float kLongestPieceSeconds = 2;

  engine::Ref<engine::Object> camera;  // the follow camera's object
  engine::UiColor scoreColour{1, 0.85f, 0.3f, 1};
  float topClear = 0;  // reference pixels at the top of the canvas a popup's centre stays below
  // The pools (BuildFeedbackPools): hidden box and sphere objects, and popup labels on the HUD
  // (each a shadow label with its face label as the first child).
  std::vector<engine::Ref<engine::Object>> chunks;
  std::vector<engine::Ref<engine::Object>> puffs;
  std::vector<engine::Ref<engine::Object>> popups;

  void Play(const FeedbackCue& cue, glm::vec3 place);
  int PiecesInFlight() const;
  int PopupsShown() const;

  void Awake() override;
  void Update() override;

 private:
  struct Piece {
    glm::vec3 velocity{0};
    glm::vec3 axis{0, 1, 0};
    float spin = 0;  // degrees per second
    float age = 0;
    float life = 0;  // 0: idle
    glm::vec3 scale{1};
    bool dust = false;
  };
  struct Popup {
    glm::vec3 place{0};
    float age = 0;
    bool shown = false;
  };
  void Burst(const FeedbackCue& cue, glm::vec3 place);
  void Launch(engine::Object& piece, Piece& state, glm::vec3 place, float origin, float speed,
              glm::vec3 colour, float size, bool dust);
  void ShowPopup(int points, glm::vec3 place);
  void StepPiece(engine::Object& piece, Piece& state, float dt);
  void StepPopups(float dt);
  float Random();  // 0..1, a sequence of its own: the game's random numbers are never drawn

  std::vector<Piece> chunkState;
  std::vector<Piece> puffState;
  std::vector<Popup> popupState;
  int nextChunk = 0, nextPuff = 0, nextPopup = 0;
  int busy = 0;  // pieces in flight
  std::uint32_t seed = 0x2545F491u;
};

// Makes the pools of `feedback`: pieces as hidden roots of the world, popups under `hud`.
void BuildFeedbackPools(engine::World& world, Feedback& feedback, engine::Object& hud);

}  // namespace scenes::feel
