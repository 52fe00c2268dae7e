// scenes/models/model_pose: procedural clips. Moves a model's named limb objects from the pose of
// the clip player or state machine on the model's root (engine::PoseOf).
//
// Each joint has a role that says which motion of a clip it follows (legs swing about their local
// X axis, tails sway about Y, the body bobs, leans and shakes, ...). Every clip of the pose adds its
// motion scaled by its weight, so cross-fades blend and a layer-1 overlay adds on top of the gait.
// The motion of each named clip is a table in model_pose.cpp; unknown clips move nothing.
//
// Planted legs: a leg joint given its reach (its height above the feet) keeps its foot still on
// the ground through the stance of a gait clip that says how far the model travels per cycle
// (clip_names.h): the foot sweeps back at the ground speed for half the cycle, then swings forward
// lifted; the body sinks as the stance leg swings away from under it, and each leg slides down
// from its hip by what that leaves over, so its foot stays on the ground (legs of different
// lengths too). Such a body does not pitch with the gait. Other legs swing by the clip's stride
// angle, and their body bobs by the clip's bob.
//
// Turn lean: the body rolls into the root's turns (its yaw rate, eased), as a runner leans into a
// bend; it eases back upright when the turning stops or the time scale is 0.
//
// The pose's source (the root's ClipPlayer, else its Animator: engine::PoseOf) is looked up again
// only when the root's component list grew; components live as long as their object, so the one
// found stays valid while the list keeps its length. A copy looks its own up.
//
// Timing: the pose is read in Update, so the limbs show the pose the animation stage settled at the
// end of the previous frame (one frame late, invisible at 60 fps). With the time scale at 0 the
// pose holds and so does every limb. A joint is written only when its value changed, and a pass
// whose inputs (the clips' times and weights, the lean) are those of the last one is skipped.
//
// Lifetimes: the joint list is set by the model builder (handles, so a copied model names its own
// joints); rest transforms are captured when the joint is added. A joint whose object is gone is
// skipped.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace scenes::models {

enum class Role : std::uint8_t {
  None,   // a plain part
  Body,   // bobs up and down, leans forward, shakes
  Leg,    // swings about X with the stride
  Arm,    // swings about X with the arm swing, reaches forward in an attack
  Head,   // nods about X
  Jaw,    // opens about X
  Tail,   // sways about Y
  Frame,  // a building: shakes while pushed, nothing else
};

// What a set of clips does to one joint this frame: a turn in degrees about the joint's own axes
// (applied after its rest rotation) and a move of its rest position in the parent's axes.
struct JointOffset {
  glm::vec3 degrees{0};
  glm::vec3 move{0};
  bool operator==(const JointOffset&) const = default;
};

struct PoseJoint {
  engine::Ref<engine::Object> object;
  Role role = Role::None;
  float phase = 0;   // fraction of a cycle this joint runs ahead (0.5: opposite leg)
  float amount = 1;  // scales the joint's motion (and, for the body, its distances)
  float reach = 0;   // a planted leg's height above the feet; 0: it swings by angle
  glm::vec3 restPosition{0};
  glm::quat restRotation{1, 0, 0, 0};
  JointOffset applied;  // the offset last written (none yet: the rest pose)
};

// The blended offset of a joint for these clip poses (pure; what ModelPose applies), for a model
// whose planted legs all have this reach.
JointOffset Evaluate(std::span<const engine::ClipPose> pose, Role role, float phase, float amount,
                     float reach = 0);

class ModelPose : public engine::Behaviour {
 public:
  // Adds a joint whose current local transform is its rest transform.
  void AddJoint(engine::Object& object, Role role, float phase = 0, float amount = 1, float reach = 0);
  const std::vector<PoseJoint>& Joints() const { return joints; }
  // The body's roll into the current turn, in degrees (negative: leaning right).
  float TurnLean() const { return lean; }

  // Moves the joints to the pose of the model's clips now; Update does this every frame.
  void Apply();
  void Update() override { Apply(); }

  // Everything a pass reads, bit for bit (the joint count, the lean, the planted reach and each
  // clip's motion, waves and weight).
  struct PassInputs {
    std::array<std::uint64_t, 2 + 3 * 8> words;
    std::size_t size = 0;  // 0: no pass recorded
    // A few words: a plain loop, not a library call.
    bool operator==(const PassInputs& other) const {
      if (size != other.size) return false;
      for (std::size_t i = 0; i < size; ++i) {
        if (words[i] != other.words[i]) return false;
      }
      return true;
    }
    void CopyFrom(const PassInputs& other) {
      for (std::size_t i = 0; i < other.size; ++i) words[i] = other.words[i];
      size = other.size;
    }
  };

 private:
  // The root's clip player or state machine, whichever engine::PoseOf reads.
  class PoseSource {
   public:
    PoseSource() = default;
    PoseSource(const PoseSource&) {}  // a copy sits on another object: it looks its own up
    PoseSource& operator=(const PoseSource&) {
      owner = nullptr;
      return *this;
    }
    std::span<const engine::ClipPose> Of(const engine::Object& root);

   private:
    const engine::ClipPlayer* player = nullptr;
    const engine::Animator* animator = nullptr;
    const engine::Object* owner = nullptr;
    std::size_t componentsSeen = 0;
  };

  void FollowTurn();

  std::vector<PoseJoint> joints;
  PoseSource source;
  float lean = 0;
  float lastYaw = 0;
  bool yawSeen = false;
  bool leans = false;  // has a body joint to lean
  // The planted legs' mean reach: the body sinks as legs of that reach lift it (0: none planted).
  float bodyReach = 0;
  int plantedLegs = 0;
  // The inputs of the last pass after which every live joint held its offset.
  PassInputs settled;
  std::uint32_t roles = 0;  // a bit for each role among the joints
};

}  // namespace scenes::models
