/*
 * Draws each animal kind into a named picture and shows that picture on the kind's card.
 * AddCardPortrait builds the two halves, a root holding the model's parent and the camera, and a
 * panel on the card, which are joined by the picture name and by a Ref to the root. It builds no
 * model: CardPortrait::OnEnable does that when the panel shows, then frames the model and asks for
 * a redraw.
 */
#include "scenes/screens/portraits.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/prefs/prefs.h"
#include "engine/render/scene_render.h"
#include "scenes/models/models.h"
#include "state/services.h"

namespace scenes::screens {
namespace {

// Portraits stand far below the stage, each in its own place, out of every camera's way.
constexpr glm::vec3 kPortraitPlace{0, -500, 0};
// Kinds are set apart along x by their index, so index 2 stands at x = 120, y = -500.
constexpr float kPortraitSpacing = 60;
// Nearly the same shape, about 1.03 to 1, as the 348 by 338 panel that shows the picture; change
// them together to keep the animal's proportions.
constexpr int kPictureWidth = 272;
constexpr int kPictureHeight = 264;
constexpr float kFovY = 30;

int SelectedVariant(engine::World& world, state::AnimalKind kind) {
  const auto* prefs = state::StoreOf(world);
  if (!prefs) return 0;
  return static_cast<int>(
      state::StoredIndex(*prefs, state::VariantKey(kind), models::kPlayerVariants).value_or(0));
}

// Drops the alpha and blends towards white: 0 keeps the colour, 1 gives white, and 0.35 turns a
// channel of 0.2 into 0.48.
glm::vec3 Mix(engine::UiColor colour, float toWhite) {
  return glm::mix(glm::vec3(colour), glm::vec3(1), toWhite);
}

// Puts the camera three-quarters in front of the model, far enough back that its bounding sphere
// all but fills the picture.
void Frame(engine::Object& eye, const engine::Object& model) {
  const models::Bounds bounds = models::MeshBounds(model);
  const float radius = 0.5f * glm::length(bounds.Size());
  const glm::vec3 centre = bounds.Centre();
  // At radius / sin(half the field of view) the sphere would just touch the picture's edges; 0.8
  // goes nearer. For a radius of 2 that is about 6.2 instead of 7.7.
  const float distance = 0.8f * radius / std::sin(glm::radians(kFovY) * 0.5f);
  const glm::vec3 position = centre + glm::normalize(glm::vec3(0.75f, 0.3f, 0.65f)) * distance;
  eye.SetPosition(position);
  eye.LookAt(centre);
}

}  // namespace

std::string PortraitName(state::AnimalKind kind) { return "portrait:" + std::string(state::Info(kind).name); }

void CardPortrait::OnEnable() {
  engine::Object* root = portrait.Get();
  if (!root) return;
  const int variant = SelectedVariant(GetWorld(), kind);
  // `shown` starts at -1, which matches no variant index, so the first showing builds the model.
  if (variant == shown) return;
  engine::Object* subject = root->Find("Subject");
  engine::Object* eye = root->Find("Eye");
  if (!subject || !eye) return;
  // Has to run before the new model is built under the same parent, or the loop would destroy that
  // one as well.
  for (std::size_t i = 0; i < subject->ChildCount(); ++i) GetWorld().Destroy(*subject->Child(i));
  const engine::Object& model = models::BuildPlayerAnimal(GetWorld(), kind, variant, subject);
  // Variants may differ in size, so the camera is placed again from the new model's bounds, and
  // before the redraw that uses its position.
  Frame(*eye, model);
  if (auto* camera = eye->GetComponent<engine::PictureCamera>()) camera->Redraw();
  // Recorded last: an early return above leaves the old value, so the next showing tries again.
  shown = variant;
}

engine::Object& AddCardPortrait(engine::World& world, engine::Object& card, state::AnimalKind kind,
                                engine::UiColor colour) {
  engine::Object& root = world.CreateObject(std::string(state::Info(kind).name) + "Portrait");
  root.SetPosition(kPortraitPlace +
                   glm::vec3(kPortraitSpacing * static_cast<float>(state::Index(kind)), 0, 0));
  engine::Object& subject = world.CreateObject("Subject", &root);
  subject.SetActive(false);
  engine::Object& eye = world.CreateObject("Eye", &root);
  auto& camera = eye.AddComponent<engine::PictureCamera>();
  camera.picture = PortraitName(kind);
  camera.subject = engine::Ref<engine::Object>(subject);
  camera.fovYDegrees = kFovY;
  camera.width = kPictureWidth;
  camera.height = kPictureHeight;
  camera.background = {Mix(colour, 0.35f), Mix(colour, 0.0f)};

  // Only the layout fields of the caption's own rect are overwritten, which moves it to a strip 14
  // above the card's bottom edge. A card without a caption still gets its portrait.
  if (engine::Object* caption = card.Find("Caption")) {
    if (auto* place = caption->GetComponent<engine::UiRect>()) {
      const engine::UiRect strip = engine::UiRect::Fixed({0.5f, 1}, {0, -14}, {360, 96});
      place->anchorMin = strip.anchorMin;
      place->anchorMax = strip.anchorMax;
      place->pivot = strip.pivot;
      place->anchoredPosition = strip.anchoredPosition;
      place->sizeDelta = strip.sizeDelta;
    }
  }
  engine::Object& panel = world.CreateObject("Portrait", &card);
  panel.AddComponent<engine::UiRect>(engine::UiRect::Fixed({0.5f, 0}, {0, 16}, {348, 338}));
  auto& picture = panel.AddComponent<engine::Panel>();
  picture.color = {colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, 1};
  // The shared name is the only link between the panel and the camera's output.
  picture.image = camera.picture;
  picture.cornerRadius = 28;
  // The panel lies over the card, so it must let presses through to what is below it.
  picture.blocksPointer = false;
  auto& keeper = panel.AddComponent<CardPortrait>();
  keeper.kind = kind;
  keeper.portrait = engine::Ref<engine::Object>(root);
  return panel;
}

ChosenAnimal LastChosenAnimal(engine::World& world) {
  const state::AnimalKind kind = state::FirstSelectedKind().value_or(state::AnimalKind::Dino);
  return {kind, SelectedVariant(world, kind)};
}

}  // namespace scenes::screens
