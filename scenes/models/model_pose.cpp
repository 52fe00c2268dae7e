#include "scenes/models/model_pose.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string_view>

#include "scenes/models/clip_names.h"

namespace scenes::models {
namespace {

constexpr float kTau = 6.2831853f;
constexpr float kMaxLean = 10;         // degrees of roll into a turn
constexpr float kLeanPerTurn = 0.04f;  // degrees of roll per degree a second of turn
constexpr float kLeanEase = 0.25f;     // seconds to settle most of the way to a new lean

// How the clip's time drives its channels: a looping cycle (forward or backward), one rise and
// fall over the clip (a lunge), repeated when the clip loops, or a pose held at full strength.
enum class Shape : std::uint8_t { Cycle, Reverse, Pulse, Hold };

// Amplitudes: angles in degrees, distances in units at joint amount 1.
struct ClipMotion {
  std::string_view clip;
  Shape shape = Shape::Cycle;
  float travel = 0;  // ground covered per cycle: planted legs sweep it
  float lift = 0;    // a planted foot's rise in its swing, in reaches
  float stride = 0;  // legs swing
  float arms = 0;    // arms swing
  float reach = 0;   // arms raised forward
  float tail = 0;    // tail sway
  float curl = 0;    // every tail joint turned the same way (the tail wraps round)
  float nod = 0;     // head nod
  float jaw = 0;     // jaw opening
  float bob = 0;     // body rise per step
  float lean = 0;    // body pitch forward
  float roll = 0;    // body roll from side to side with each step (a heavy animal lumbers)
  float shake = 0;   // building shake
};

constexpr std::array<ClipMotion, 9> kMotions = {{
    // Idle: a slow breath, the chest rising and the head lifting with it.
    {.clip = clips::kIdle, .arms = 4, .tail = 8, .nod = 4, .jaw = 5, .bob = 0.14f},
    {.clip = clips::kWalk,
     .travel = gaits::kWalkSpeed * gaits::kWalkSeconds,
     .lift = 0.1f,
     .stride = 26,
     .arms = 24,
     .tail = 12,
     .nod = 4,
     .bob = 0.2f,
     .lean = 3,
     .roll = 2},
    {.clip = clips::kWalkBack,
     .shape = Shape::Reverse,
     .travel = gaits::kWalkBackSpeed * gaits::kWalkBackSeconds,
     .lift = 0.08f,
     .stride = 20,
     .arms = 18,
     .tail = 10,
     .nod = 3,
     .bob = 0.1f,
     .lean = -4},
    {.clip = clips::kRun,
     .travel = gaits::kRunSpeed * gaits::kRunSeconds,
     .lift = 0.16f,
     .stride = 42,
     .arms = 40,
     .tail = 18,
     .nod = 7,
     .jaw = 10,
     .bob = 0.35f,
     .lean = 10,
     .roll = 2.5f},
    {.clip = clips::kAttack,
     .shape = Shape::Pulse,
     .stride = 8,
     .reach = 70,
     .tail = 22,
     .nod = 22,
     .jaw = 38,
     .bob = -0.3f,
     .lean = 16},
    {.clip = clips::kCatch,
     .shape = Shape::Pulse,
     .reach = 60,
     .tail = 16,
     .nod = 26,
     .jaw = 40,
     .bob = -0.25f,
     .lean = 14},
    {.clip = clips::kShake, .shake = 0.35f},
    {.clip = clips::kCatchRest},
    {.clip = clips::kCaged, .shape = Shape::Hold, .curl = 6, .nod = 16},
}};

constexpr std::uint32_t Bit(Role role) { return 1u << static_cast<unsigned>(role); }

// The roles whose joints a clip moves at all. Any other joint's share of it is a product with a zero
// amplitude: a zero, for finite waves and weights, which adds nothing to the blend.
constexpr std::uint32_t MovedRoles(const ClipMotion& m) {
  std::uint32_t roles = 0;
  if (m.bob != 0 || m.lean != 0 || m.roll != 0 || m.travel != 0) roles |= Bit(Role::Body);
  if (m.stride != 0 || m.travel != 0) roles |= Bit(Role::Leg);
  if (m.arms != 0 || m.reach != 0 || m.travel != 0) roles |= Bit(Role::Arm);
  if (m.nod != 0) roles |= Bit(Role::Head);
  if (m.jaw != 0) roles |= Bit(Role::Jaw);
  if (m.tail != 0 || m.curl != 0) roles |= Bit(Role::Tail);
  if (m.shake != 0) roles |= Bit(Role::Frame);
  return roles;
}
constexpr std::uint32_t kEveryRole = ~0u;

// The table's names are a few letters long: compared here letter by letter, without a library call.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Every frame for every model.
const ClipMotion* FindMotion(std::string_view clip) {
  for (const ClipMotion& motion : kMotions) {
    if (SameName(motion.clip, clip)) return &motion;
  }
  return nullptr;
}

struct Waves {
  float t;         // normalised time, negated for a reverse cycle
  bool pulse;      // Shape::Pulse or Shape::Hold: the limbs follow the swell, not the cycle
  float swell;     // 0..1..0 over a pulse clip; 1 for a cycle or a held pose
  float drop = 0;  // PlantedDrop of the body's reach, where the clip plants the legs (Resolve)

  float Cycle(float phase, float perClip = 1) const { return std::sin(kTau * (perClip * t + phase)); }
  // 0..1: once per step (twice per cycle) for a cycle, the swell for a pulse.
  float Step() const { return pulse ? swell : 0.5f - 0.5f * std::cos(2 * kTau * t); }
  // 0..1: the body's height over a cycle, highest as a leg passes straight under it (at the start
  // and the middle of the cycle); the swell for a pulse.
  float Stance() const { return pulse ? swell : 0.5f + 0.5f * std::cos(2 * kTau * t); }
};

Waves WavesFor(const ClipMotion& motion, float normalizedTime) {
  const bool pulse = motion.shape == Shape::Pulse || motion.shape == Shape::Hold;
  const float t = motion.shape == Shape::Reverse ? -normalizedTime : normalizedTime;
  const float swell =
      motion.shape == Shape::Pulse ? std::sin(0.5f * kTau * std::clamp(normalizedTime, 0.0f, 1.0f)) : 1.0f;
  return {t, pulse, swell};
}

// How far the body sinks under planted legs of this reach: as far as the leg in its stance (a leg of
// phase 0 or of phase 0.5: one of them always is) has swung its foot up.
float PlantedDrop(const ClipMotion& m, const Waves& w, float reach) {
  float cycle = w.t + 0.25f;
  cycle -= std::floor(cycle);
  if (cycle >= 0.5f) cycle -= 0.5f;
  const float sine = std::clamp(m.travel / (4 * reach), 0.0f, 0.95f) * (4 * cycle - 1);
  return reach * (1 - std::sqrt(1 - sine * sine));
}

// A planted leg over a gait cycle: for the first half of its cycle the foot sweeps back under the
// hip at the ground speed (the sine of the swing angle grows linearly, so the foot's distance
// ahead of the hip does), for the second half it swings forward, lifted off the ground. The leg
// slides down out of the hip by as much as its swing raised its foot, less what the body sank by
// (PlantedDrop of the body's reach), so the foot stands on the ground however long the leg.
JointOffset PlantedStep(const ClipMotion& m, const Waves& w, float phase, float reach) {
  // At the cycle's start the leg of phase 0 stands straight under the hip, mid-stance.
  float cycle = w.t + phase + 0.25f;
  cycle -= std::floor(cycle);
  const float sweep = std::clamp(m.travel / (4 * reach), 0.0f, 0.95f);
  float sine = 0;
  float lift = 0;
  if (cycle < 0.5f) {
    sine = sweep * (4 * cycle - 1);
  } else {
    const float swing = (cycle - 0.5f) * 2;
    sine = sweep * std::cos(0.5f * kTau * swing);
    lift = m.lift * reach * std::sin(0.5f * kTau * swing);
  }
  const float rise = reach * (1 - std::sqrt(1 - sine * sine));
  JointOffset out;
  out.move.y = lift - rise + w.drop;
  out.degrees.x = glm::degrees(std::asin(sine));
  return out;
}

// `bodyReach`: the planted legs' mean reach (ModelPose), 0 for a model without planted legs.
JointOffset OffsetOf(const ClipMotion& m, const Waves& w, Role role, float phase, float amount, float reach,
                     float bodyReach) {
  const bool planted = bodyReach > 0 && m.travel > 0 && !w.pulse;
  if (planted && reach > 0 && role == Role::Leg) return PlantedStep(m, w, phase, reach);
  if (planted && reach > 0 && role == Role::Arm) {
    JointOffset out = PlantedStep(m, w, phase, reach);
    out.degrees.x -= amount * m.reach * w.swell;
    return out;
  }
  // A planted body does not pitch: that would lift the legs at one end and sink them at the other.
  if (planted && role == Role::Body) {
    JointOffset out;
    out.move.y = -w.drop;
    out.degrees.z = m.roll * amount * w.Cycle(phase);
    return out;
  }
  JointOffset out;
  switch (role) {
    case Role::None:
    case Role::Frame:  // FrameOffset
      break;
    case Role::Body:
      out.move.y = m.bob * amount * (w.Stance() - (w.pulse ? 0.0f : 1.0f));
      out.degrees.x = m.lean * w.swell;
      out.degrees.z = m.roll * amount * w.Cycle(phase);
      break;
    case Role::Leg:
      out.degrees.x = amount * (w.pulse ? m.stride * w.swell : m.stride * w.Cycle(phase));
      break;
    case Role::Arm:
      out.degrees.x = amount * (m.arms * w.Cycle(phase) - m.reach * w.swell);
      break;
    case Role::Head:
      out.degrees.x = amount * m.nod * (w.pulse ? w.swell : w.Cycle(phase, 2));
      break;
    case Role::Jaw:
      out.degrees.x = amount * m.jaw * (w.pulse ? w.swell : w.Step());
      break;
    case Role::Tail:
      out.degrees.y = amount * (m.tail * w.Cycle(phase) + m.curl * w.swell);
      break;
  }
  return out;
}

// A building's frame: only the shake, a quick sway with a little roll.
JointOffset FrameOffset(const ClipMotion& m, const Waves& w, float amount) {
  JointOffset out;
  out.move.x = m.shake * amount * w.Cycle(0);
  out.move.z = m.shake * amount * w.Cycle(0.25f, 2);
  out.degrees.z = 3 * m.shake * w.Cycle(0.1f);
  return out;
}

void Accumulate(JointOffset& total, const JointOffset& part, float weight) {
  total.degrees += part.degrees * weight;
  total.move += part.move * weight;
}

// A clip of the pose with its motion and waves, worked out once a frame for all joints.
// Plain data, filled by Resolve before it is read: no zeroing of a whole table every frame.
struct ResolvedClip {
  const ClipMotion* motion;  // nullptr: a clip that moves nothing
  Waves waves;
  float weight;
};

// The body's drop under planted legs is the same for every joint: worked out here once a clip.
std::size_t Resolve(std::span<const engine::ClipPose> pose, float bodyReach, std::span<ResolvedClip> out) {
  const std::size_t count = std::min(pose.size(), out.size());
  for (std::size_t i = 0; i < count; ++i) {
    const ClipMotion* motion = FindMotion(pose[i].clip);
    out[i] = {motion, motion ? WavesFor(*motion, pose[i].normalizedTime) : Waves{}, pose[i].weight};
    Waves& w = out[i].waves;
    if (motion && bodyReach > 0 && motion->travel > 0 && !w.pulse)
      w.drop = PlantedDrop(*motion, w, bodyReach);
  }
  return count;
}

// The roles these clips move; every role when a wave or weight is not finite (its product with a
// zero amplitude is not a zero).
std::uint32_t MovedRoles(std::span<const ResolvedClip> clips) {
  std::uint32_t roles = 0;
  for (const ResolvedClip& clip : clips) {
    if (!clip.motion) continue;
    if (!std::isfinite(clip.waves.t) || !std::isfinite(clip.waves.swell) || !std::isfinite(clip.weight))
      return kEveryRole;
    roles |= MovedRoles(*clip.motion);
  }
  return roles;
}

// Inlined into the joint loop: its result stays in registers instead of a stack copy read back.
[[gnu::always_inline]] inline JointOffset EvaluateResolved(std::span<const ResolvedClip> clips, Role role,
                                                           float phase, float amount, float reach,
                                                           float bodyReach) {
  JointOffset total;
  for (const ResolvedClip& clip : clips) {
    if (!clip.motion) continue;
    const JointOffset part = role == Role::Frame
                                 ? FrameOffset(*clip.motion, clip.waves, amount)
                                 : OffsetOf(*clip.motion, clip.waves, role, phase, amount, reach, bodyReach);
    Accumulate(total, part, clip.weight);
  }
  return total;
}

// Most joints turn about their X axis alone: the general form's values without its sines of 0.
glm::quat TurnOf(const glm::vec3& degrees) {
  if (degrees.y == 0 && degrees.z == 0) {
    const float half = glm::radians(degrees.x) * 0.5f;
    return {std::cos(half), std::sin(half), 0, 0};
  }
  return glm::quat(glm::radians(degrees));
}

// The lines of an object that a joint write touches: its local position and rotation.
void Prefetch(const engine::Object& object) {
  const char* bytes = reinterpret_cast<const char*>(&object);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
}

// Returns whether the joint now holds its offset (false only for an offset that is not a number,
// which never compares equal and so is written again every pass).
bool ApplyJoint(PoseJoint& joint, engine::Object& object, std::span<const ResolvedClip> clips,
                std::uint32_t moved, float lean, float bodyReach) {
  // A joint no clip moves sums zeros: its offset is the zero the blend starts from.
  JointOffset offset = moved & Bit(joint.role) ? EvaluateResolved(clips, joint.role, joint.phase,
                                                                  joint.amount, joint.reach, bodyReach)
                                               : JointOffset{};
  if (joint.role == Role::Body) offset.degrees.z += lean;
  if (offset == joint.applied) return true;
  joint.applied = offset;
  object.SetLocalPosition(joint.restPosition + offset.move);
  object.SetLocalRotation(joint.restRotation * TurnOf(offset.degrees));
  return joint.applied == offset;
}

// Every input of a pass, bit for bit: the joints' offsets are a pure function of them.
// Clips that move none of the model's joints leave every offset at zero whatever their times, so
// they count as one mark in place of their own words.
void Fingerprint(std::span<const ResolvedClip> clips, bool still, float lean, float bodyReach,
                 std::size_t jointCount, ModelPose::PassInputs& out) {
  std::size_t n = 0;
  const auto put = [&](std::uint64_t word) { out.words[n++] = word; };
  const auto bits = [](float value) { return std::uint64_t{std::bit_cast<std::uint32_t>(value)}; };
  put(jointCount);
  put(bits(lean) << 32 | bits(bodyReach));
  if (still) {
    put(~std::uint64_t{0});  // no clip's motion is at such an address
    out.size = n;
    return;
  }
  for (const ResolvedClip& clip : clips) {
    put(reinterpret_cast<std::uintptr_t>(clip.motion));
    put(bits(clip.waves.t) << 32 | bits(clip.waves.swell));
    put(bits(clip.weight) << 1 | std::uint64_t{clip.waves.pulse});
  }
  out.size = n;
}

}  // namespace

JointOffset Evaluate(std::span<const engine::ClipPose> pose, Role role, float phase, float amount,
                     float reach) {
  std::vector<ResolvedClip> clips(pose.size());
  Resolve(pose, reach, clips);
  return EvaluateResolved(clips, role, phase, amount, reach, reach);
}

void ModelPose::AddJoint(engine::Object& object, Role role, float phase, float amount, float reach) {
  leans = leans || role == Role::Body;
  // A scale that is not finite turns a zero amplitude into no number: such a joint is always moved.
  roles |= std::isfinite(amount) && std::isfinite(phase) && std::isfinite(reach) ? Bit(role) : kEveryRole;
  if (reach > 0) {
    bodyReach = (bodyReach * static_cast<float>(plantedLegs) + reach) / static_cast<float>(plantedLegs + 1);
    ++plantedLegs;
  }
  joints.push_back({engine::Ref<engine::Object>(object),
                    role,
                    phase,
                    amount,
                    reach,
                    object.LocalPosition(),
                    object.LocalRotation(),
                    {}});
}

std::span<const engine::ClipPose> ModelPose::PoseSource::Of(const engine::Object& root) {
  if (owner != &root || componentsSeen != root.Components().size()) {
    owner = &root;
    componentsSeen = root.Components().size();
    player = root.GetComponent<engine::ClipPlayer>();
    animator = player ? nullptr : root.GetComponent<engine::Animator>();
  }
  if (player) return player->Pose();
  if (animator) return animator->Pose();
  return {};
}

void ModelPose::FollowTurn() {
  if (!leans) return;
  const glm::vec3 forward = GetObject().Rotation() * glm::vec3(0, 0, 1);
  const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
  const float dt = GetWorld().GetTime().scaledDeltaTime;
  if (yawSeen && dt > 0) {
    float turned = yaw - lastYaw;
    turned -= 360 * std::round(turned / 360);  // across the +-180 seam
    const float target = std::clamp(-kLeanPerTurn * turned / dt, -kMaxLean, kMaxLean);
    lean += (target - lean) * std::min(1.0f, dt / kLeanEase);
  }
  lastYaw = yaw;
  yawSeen = true;
}

void ModelPose::Apply() {
  FollowTurn();
  // A handful of clips at most.
  std::array<ResolvedClip, 8> resolved;
  const std::span<const ResolvedClip> clips(resolved.data(),
                                            Resolve(source.Of(GetObject()), bodyReach, resolved));

  // A pass with the inputs of the last one computes the offsets it left on every joint (or finds
  // the joint gone, which it stays), so it would write nothing: most buildings, every frame.
  // A joint with a scale that is not finite is always worked out.
  const std::uint32_t moved = roles == kEveryRole ? kEveryRole : MovedRoles(clips);
  PassInputs inputs;
  Fingerprint(clips, (moved & roles) == 0, lean, bodyReach, joints.size(), inputs);
  if (inputs == settled) return;
  bool holds = true;

  // The joints' objects are looked up a batch at a time, each lookup independent of the others, so
  // their memory is fetched side by side before the arithmetic needs it.
  constexpr std::size_t kBatch = 16;
  std::array<engine::Object*, kBatch> objects;
  for (std::size_t first = 0; first < joints.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, joints.size() - first);
    for (std::size_t k = 0; k < count; ++k) {
      objects[k] = joints[first + k].object.Get();
      if (objects[k]) Prefetch(*objects[k]);
    }
    for (std::size_t k = 0; k < count; ++k) {
      if (objects[k])
        holds = ApplyJoint(joints[first + k], *objects[k], clips, moved, lean, bodyReach) && holds;
    }
  }
  if (holds) {
    settled.CopyFrom(inputs);
  } else {
    settled.size = 0;
  }
}

}  // namespace scenes::models
