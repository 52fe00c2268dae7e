/*
 * Turns a cue into a score popup, flying debris, dust and a camera shake. Enabling a cue arms it,
 * its next Update calls Feedback::Play, and Play takes slots from fixed pools that
 * Feedback::Update then moves until their time is up. Each pool has a state vector with the same
 * indices, sized in Awake, so the pools must be filled before Awake runs. Chunks and puffs share
 * the counter `busy`, which has to match the number of pieces whose life is above 0.
 */
#include "scenes/feel/feedback.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/render/scene_render.h"
#include "scenes/feel/captions.h"
#include "scenes/feel/view.h"
#include "scenes/follow_camera.h"
#include "scenes/models/models.h"

namespace scenes::feel {
namespace {

// How each kind of cue bursts: chunk sizes are shares of the cue's size (within kChunkSizes),
// speeds in units per second.
struct Look {
  int chunks;
  int puffs;
  float shake;  // FollowCamera::Shake strength
  float chunkSize;
  float speed;
};
// LookOf indexes this by the value of CueKind, so the rows must keep the order of that enum.
constexpr Look kLooks[] = {
    {12, 2, 0.1f, 0.14f, 3},   // Bite: a crunch at the mouth
    {14, 3, 0.2f, 0.09f, 4},   // Prop: a fence, a lamp, a car
    {30, 5, 0.45f, 0.08f, 5},  // Bus
    {48, 8, 1.0f, 0.06f, 6},   // House
};
// However large the thing broken, its pieces stay the size of bricks and crates, and start within
// a few units of the ground, so a tower's burst does not fill the view.
constexpr float kChunkSizes[] = {0.25f, 0.9f};
constexpr float kPuffSizes[] = {0.5f, 1.8f};
constexpr float kLargestOrigin = 3;
const Look& LookOf(CueKind kind) { return kLooks[static_cast<std::size_t>(kind)]; }

constexpr float kGravity = 30;
constexpr float kBounce = 0.3f;
constexpr float kGroundGrip = 0.55f;  // share of the ground speed kept at each bounce
constexpr float kFadeSeconds = 0.45f;
constexpr float kPopupSeconds = 1.1f;
constexpr float kPopupRise = 3;  // units per second
constexpr glm::vec3 kDust{0.56f, 0.53f, 0.48f};

}  // namespace

// ---- FeedbackCue

void FeedbackCue::TakeLookOf(const engine::Object& model) {
  struct Share {
    glm::vec3 colour;
    float area;
  };
  std::vector<Share> shares;
  // A std::function because the visitor calls itself for the children.
  std::function<void(const engine::Object&)> visit = [&](const engine::Object& object) {
    if (const auto* renderer = object.GetComponent<engine::MeshRenderer>()) {
      const glm::vec3 s = object.LossyScale();
      // Half the surface of a box with this scale, whatever the mesh: a scale of 2, 1, 3 gives 2 +
      // 3 + 6 = 11. Only the ranking matters, so the missing factor of two does no harm.
      const float area = s.x * s.y + s.y * s.z + s.x * s.z;
      const glm::vec3 colour(renderer->colour);
      // Nearly equal colours share one entry, so many small parts of one paint can outweigh a
      // single large part of another.
      auto same = std::find_if(shares.begin(), shares.end(),
                               [&](const Share& each) { return glm::distance(each.colour, colour) < 0.02f; });
      if (same == shares.end())
        shares.push_back({colour, area});
      else
        same->area += area;
    }
    // Hidden children are the model's effects (a burst, a popup), not its look.
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
      if (object.Child(i)->ActiveSelf()) visit(*object.Child(i));
  };
  visit(model);
  // With no renderer found, colours and size keep the values they had.
  if (shares.empty()) return;
  std::sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) { return a.area > b.area; });
  // Wraps round when the model has fewer than four colours: A and B fill the array as A, B, A, B.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = shares[i % shares.size()].colour;
  size = std::max(0.5f, models::MeshBounds(model).Size().y);
}

void FeedbackCue::Update() {
  if (!pending) return;
  // Cleared before anything else, so the cue fires once per enabling. It is spent even when there
  // is no Feedback, and so does not go off late when one appears.
  pending = false;
  const glm::vec3 place = GetObject().Position();
  if (Feedback* feedback = Feedback::Instance.Get()) feedback->Play(*this, place);
  // A bite is the animal's own, always in view; a smash may be behind the camera.
  if (Captions* captions = Captions::Instance.Get(); captions && kind != CueKind::Bite)
    captions->Hear(HeardOf(kind), place);
}

// ---- Feedback

void Feedback::Awake() {
  Instance = engine::Ref<Feedback>(this);
  chunkState.assign(chunks.size(), Piece{});
  puffState.assign(puffs.size(), Piece{});
  popupState.assign(popups.size(), Popup{});
}

float Feedback::Random() {
  // The unsigned product wraps at 32 bits by design. Dropping the low 8 bits leaves 24, which a
  // float holds exactly, so the result can be 0 but stays below 1. The seed starts the same in
  // each Feedback, which makes the sequence repeatable.
  seed = seed * 1664525u + 1013904223u;
  return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
}

void Feedback::Play(const FeedbackCue& cue, glm::vec3 place) {
  // The popup starts above the thing itself, even for a bite, whose burst moves to the mouth
  // below. A size of 4 puts it 3.8 units up, and large things stop at 7.
  ShowPopup(cue.points, place + glm::vec3(0, std::min(cue.size * 0.7f, 6.0f) + 1, 0));
  glm::vec3 from = place;
  if (cue.kind == CueKind::Bite) {
    if (const engine::Object* mouth = GetWorld().FindWithTag("Player")) from = mouth->Position();
  }
  Burst(cue, from);
  if (engine::Object* eye = camera.Get()) {
    if (auto* follow = eye->GetComponent<FollowCamera>()) follow->Shake(LookOf(cue.kind).shake);
  }
}

void Feedback::Burst(const FeedbackCue& cue, glm::vec3 place) {
  const Look& look = LookOf(cue.kind);
  // A house of size 10 gives 10 * 0.06 = 0.6, inside the limits. The clamp comes before the random
  // factor of 0.6 to 1.4 applied at launch, so those chunks come out between 0.36 and 0.84.
  const float chunk = std::clamp(cue.size * look.chunkSize, kChunkSizes[0], kChunkSizes[1]);
  const float puff = std::clamp(cue.size * 0.1f, kPuffSizes[0], kPuffSizes[1]);
  const float origin = std::min(cue.size * 0.5f, kLargestOrigin);
  for (int i = 0; i < look.chunks && !chunks.empty(); ++i) {
    // The pool is a ring: slots are handed out in order, so the next one is the one launched
    // longest ago, in flight or not. The index moves on even if the slot's object is gone, so a
    // dead slot costs one piece and does not block the ring.
    const auto slot = static_cast<std::size_t>(nextChunk);
    nextChunk = (nextChunk + 1) % static_cast<int>(chunks.size());
    if (engine::Object* piece = chunks[slot].Get())
      Launch(*piece, chunkState[slot], place, origin, look.speed,
             cue.colours[static_cast<std::size_t>(i) % cue.colours.size()], chunk * (0.6f + 0.8f * Random()),
             false);
  }
  for (int i = 0; i < look.puffs && !puffs.empty(); ++i) {
    const auto slot = static_cast<std::size_t>(nextPuff);
    nextPuff = (nextPuff + 1) % static_cast<int>(puffs.size());
    if (engine::Object* piece = puffs[slot].Get())
      Launch(*piece, puffState[slot], place, origin, look.speed, kDust, puff, true);
  }
}

void Feedback::Launch(engine::Object& piece, Piece& state, glm::vec3 place, float origin, float speed,
                      glm::vec3 colour, float size, bool dust) {
  // A piece taken while still in flight is already counted. Counting it again would keep `busy`
  // above 0 for good, and Update would go on scanning idle pools.
  if (state.life <= 0) ++busy;
  const float angle = Random() * 6.2831853f;
  // Dust drifts out at 0.3 to 0.6 of the speed, chunks at 0.5 to 1.5 of it.
  const float out = dust ? 0.3f * speed * (1 + Random()) : speed * (0.5f + Random());
  state = Piece{};
  state.dust = dust;
  state.velocity = {std::cos(angle) * out, dust ? 0.5f + Random() : speed * (1 + 1.2f * Random()),
                    std::sin(angle) * out};
  // The small z offset keeps three draws of exactly 0.5 from giving a zero vector, which normalize
  // would turn into NaN.
  state.axis =
      glm::normalize(glm::vec3(Random() - 0.5f, Random() - 0.5f, Random() - 0.5f) + glm::vec3(0, 0, 1e-3f));
  state.spin = dust ? 0 : 200 + 400 * Random();
  // Dust lasts less than 1.3 seconds and chunks less than 1.95, both under kLongestPieceSeconds.
  // Keep them so if these numbers change.
  state.life = dust ? 0.9f + 0.4f * Random() : 1.5f + 0.45f * Random();
  state.scale = glm::vec3(size);
  // Spreads the start up to `origin` to each side and up to twice that upwards: with the largest
  // origin of 3, a box 6 units wide and 6 high.
  piece.SetPosition(place + glm::vec3(Random() - 0.5f, Random(), Random() - 0.5f) * origin * 2.0f);
  piece.SetLocalScale(state.scale * (dust ? 0.5f : 1.0f));
  if (auto* renderer = piece.GetComponent<engine::MeshRenderer>()) renderer->colour = glm::vec4(colour, 1);
  // Shown last, once place, size and colour are set, so a reused piece does not appear with its
  // old look.
  piece.SetActive(true);
}

void Feedback::StepPiece(engine::Object& piece, Piece& state, float dt) {
  state.age += dt;
  if (state.age >= state.life) {
    // A life of 0 marks the slot idle for Launch and Update, so it must change together with
    // `busy`.
    state.life = 0;
    --busy;
    piece.SetActive(false);
    return;
  }
  glm::vec3 place = piece.Position();
  const float left = state.life - state.age;
  // Full size until the last 0.45 seconds, then shrinking evenly to nothing: with 0.225 seconds
  // left it is 0.5.
  const float fade = std::min(1.0f, left / kFadeSeconds);
  if (state.dust) {
    place += state.velocity * dt;
    // Exponential drag slows the dust equally at any frame rate, since two half steps multiply to
    // the same factor as one whole step.
    state.velocity *= std::exp(-2.5f * dt);
    const float grown = 0.6f + 1.0f * std::min(1.0f, state.age / 0.5f);
    piece.SetPosition(place);
    piece.SetLocalScale(state.scale * grown * fade);
    return;
  }
  state.velocity.y -= kGravity * dt;
  place += state.velocity * dt;
  // The ground is taken to be at height 0, so a piece rests with its centre half its full size
  // above it.
  const float rest = state.scale.y * 0.5f;
  if (place.y < rest) {
    place.y = rest;
    if (state.velocity.y < 0) {
      // Landing at 6 units per second sends the piece back up at 1.8. Landing at 3 would give 0.9,
      // which is under 1 and becomes 0, so the piece stays down. Gravity still pulls it under the
      // rest height on later frames, so the grip is applied again each time and soon stops the
      // slide and the spin.
      state.velocity.y = -state.velocity.y * kBounce;
      state.velocity.x *= kGroundGrip;
      state.velocity.z *= kGroundGrip;
      state.spin *= kGroundGrip;
      if (state.velocity.y < 1) state.velocity.y = 0;
    }
  }
  piece.SetPosition(place);
  if (state.spin > 0)
    piece.SetRotation(glm::angleAxis(glm::radians(state.spin * dt), state.axis) * piece.Rotation());
  piece.SetLocalScale(state.scale * fade);
}

void Feedback::ShowPopup(int points, glm::vec3 place) {
  if (points <= 0 || popups.empty()) return;
  const auto slot = static_cast<std::size_t>(nextPopup);
  nextPopup = (nextPopup + 1) % static_cast<int>(popups.size());
  engine::Object* popup = popups[slot].Get();
  if (!popup) return;
  // Only the state is set here. StepPopups shows the object once it has a position on the canvas
  // for it.
  popupState[slot] = {place, 0, true};
  const std::string text = "+" + std::to_string(points);
  if (auto* shadow = popup->GetComponent<engine::TextLabel>()) shadow->text = text;
  if (engine::Object* face = popup->Child(0)) {
    if (auto* label = face->GetComponent<engine::TextLabel>()) label->text = text;
  }
}

void Feedback::StepPopups(float dt) {
  const CanvasView view = CanvasView::Of(camera.Get(), GetWorld());
  for (std::size_t i = 0; i < popups.size(); ++i) {
    Popup& state = popupState[i];
    engine::Object* popup = popups[i].Get();
    if (!popup || !state.shown) continue;
    // Age and height advance even while the place is behind the camera, so a popup that comes into
    // view later appears partway through its rise.
    state.age += dt;
    state.place.y += kPopupRise * dt;
    const CanvasView::Spot spot = view.Project(state.place);
    const bool show = state.age < kPopupSeconds && view.valid && spot.depth > 0;
    // `show` is already false in this case, so the next line hides the object in the same pass.
    // Later passes skip the slot and could not do it.
    if (state.age >= kPopupSeconds) state.shown = false;
    if (popup->ActiveSelf() != show) popup->SetActive(show);
    if (!show) continue;
    const float t = state.age / kPopupSeconds;
    // Opaque for the first 60% of its time, then fading evenly: at t = 0.8 alpha is 0.5. The text
    // grows from 0.6 to full size over the first 15%.
    const float alpha = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
    const float swell = t < 0.15f ? 0.6f + 0.4f * t / 0.15f : 1;
    if (auto* rect = popup->GetComponent<engine::UiRect>())
      rect->anchoredPosition = {spot.point.x, std::max(spot.point.y, topClear)};
    if (auto* shadow = popup->GetComponent<engine::TextLabel>()) {
      shadow->color.a = 0.7f * alpha;
      shadow->fontSize = 72 * swell;
    }
    if (engine::Object* face = popup->Child(0)) {
      if (auto* label = face->GetComponent<engine::TextLabel>()) {
        label->color = {scoreColour.r, scoreColour.g, scoreColour.b, alpha};
        label->fontSize = 72 * swell;
      }
    }
  }
}

void Feedback::Update() {
  const float dt = GetWorld().GetTime().scaledDeltaTime;
  // A paused game returns here, so pieces and popups freeze where they are.
  if (dt <= 0) return;
  // Testing `busy` in the loop skips the scan when nothing flies and ends it as soon as the last
  // piece expires.
  for (std::size_t i = 0; busy > 0 && i < chunks.size(); ++i)
    if (chunkState[i].life > 0)
      if (engine::Object* piece = chunks[i].Get()) StepPiece(*piece, chunkState[i], dt);
  for (std::size_t i = 0; busy > 0 && i < puffs.size(); ++i)
    if (puffState[i].life > 0)
      if (engine::Object* piece = puffs[i].Get()) StepPiece(*piece, puffState[i], dt);
  StepPopups(dt);
}

int Feedback::PiecesInFlight() const { return busy; }

int Feedback::PopupsShown() const {
  // Counts popups whose time is still running, including those hidden behind the camera.
  return static_cast<int>(
      std::count_if(popupState.begin(), popupState.end(), [](const Popup& p) { return p.shown; }));
}

// ---- pools

void BuildFeedbackPools(engine::World& world, Feedback& feedback, engine::Object& hud) {
  engine::Object& pieces = world.CreateObject("Debris");
  const auto add = [&](std::vector<engine::Ref<engine::Object>>& pool, int count, engine::render::MeshId mesh,
                       const char* name) {
    for (int i = 0; i < count; ++i) {
      engine::Object& piece = world.CreateObject(name, &pieces);
      auto& renderer = piece.AddComponent<engine::MeshRenderer>(mesh, glm::vec3(0.5f));
      renderer.castsShadow = false;
      piece.SetActive(false);
      pool.emplace_back(piece);
    }
  };
  add(feedback.chunks, Feedback::kChunks, engine::render::MeshId::Box, "Chunk");
  add(feedback.puffs, Feedback::kPuffs, engine::render::MeshId::Sphere, "Dust");
  engine::Object& layer = world.CreateObject("Popups", &hud);
  for (int i = 0; i < Feedback::kPopups; ++i) {
    engine::Object& popup = world.CreateObject("Popup", &layer);
    auto& rect = popup.AddComponent<engine::UiRect>(engine::UiRect::Fixed({0, 0}, {0, 0}, {320, 110}));
    // A centred pivot makes anchoredPosition the popup's middle, which is the point StepPopups
    // holds below topClear.
    rect.pivot = {0.5f, 0.5f};
    auto& shadow = popup.AddComponent<engine::TextLabel>();
    shadow.color = {0, 0, 0, 0.7f};
    shadow.bold = true;
    // Must stay the first child, because ShowPopup and StepPopups reach it with Child(0). Its
    // offset of -4, -4 leaves the dark text of the parent visible as a shadow.
    engine::Object& face = world.CreateObject("Face", &popup);
    face.AddComponent<engine::UiRect>(engine::UiRect::Stretch({0, 0}, {1, 1}, 0)).anchoredPosition = {-4, -4};
    auto& label = face.AddComponent<engine::TextLabel>();
    label.bold = true;
    popup.SetActive(false);
    feedback.popups.emplace_back(popup);
  }
}

}  // namespace scenes::feel
