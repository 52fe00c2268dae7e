/*
 * Gives the menu scenes their shared behaviours and the builders that put them together. The coin
 * label and the coin chime subscribe to the coin total on enable and drop the subscription on
 * disable, and their callbacks reach the component through a Ref tested at each call. Build the
 * sound object before calling AddPressSounds, which looks up its "Presses" child, and lay out the
 * buttons first too, because the tree is walked just once.
 */
#include "scenes/screens/parts.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/render/scene_render.h"
#include "scenes/kit/music.h"
#include "scenes/kit/props.h"
#include "scenes/kit/widgets.h"
#include "state/progress.h"
#include "state/services.h"

namespace scenes::screens {
namespace {

// With no sound folder this gives an empty clip, so callers can wire their sources and listeners
// the same way in a silent scene.
engine::AudioClip LoadTakes(const ScreenSettings& settings, const char* name) {
  if (!settings.soundFolder) return {};
  return kit::LoadTakes(*settings.soundFolder, name);
}

// Walks the tree depth first and gives each button its own listener holding the Ref and the clip.
// A button created under the root later gets no sound, and a second walk over the same tree adds a
// second listener to each button.
void AddPressSoundsBelow(engine::Object& object, const engine::Ref<engine::AudioSource>& source,
                         const engine::AudioClip& clip) {
  if (auto* button = object.GetComponent<engine::Button>()) {
    button->AddListener([source, clip] {
      // Tested at the press, not at wiring: switching the sound object off mutes the buttons
      // without touching their listeners, and a destroyed source is skipped.
      if (engine::AudioSource* alive = source.Get(); alive && alive->GetObject().ActiveInHierarchy())
        alive->PlayOneShot(clip);
    });
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) AddPressSoundsBelow(*object.Child(i), source, clip);
}

}  // namespace

void CoinLabel::OnEnable() {
  auto* prefs = state::StoreOf(GetWorld());
  if (!prefs) return;
  auto show = [self = engine::Ref<CoinLabel>(this)](std::int32_t total) {
    if (CoinLabel* alive = self.Get())
      if (engine::TextLabel* text = alive->label.Get()) text->text = std::to_string(total);
  };
  // The total may have changed while the label was disabled and not subscribed, so the stored
  // value is shown before listening.
  show(state::Coins(*prefs));
  slot = state::ListenToCoins(show);
}

void CoinChime::OnEnable() {
  auto* prefs = state::StoreOf(GetWorld());
  if (!prefs) return;
  // Taking the stored total as the starting point keeps coins gained while disabled from chiming
  // at the next change.
  heard = state::Coins(*prefs);
  slot = state::ListenToCoins([self = engine::Ref<CoinChime>(this)](std::int32_t total) {
    CoinChime* alive = self.Get();
    if (!alive) return;
    if (total > alive->heard)
      if (auto* voice = alive->GetObject().GetComponent<engine::AudioSource>())
        voice->PlayOneShot(alive->coin);
    // Updated on a fall as well, so the next rise is measured from the lower total: 100 to 150
    // chimes, 150 to 120 is silent, and 120 to 130 chimes again.
    alive->heard = total;
  });
}

void CoinChime::OnDisable() { slot.Reset(); }

void CoinLabel::OnDisable() { slot.Reset(); }

void ShowWithPanel::OnEnable() {
  for (const auto& target : targets)
    if (engine::Object* alive = target.Get()) alive->SetActive(true);
}

void ShowWithPanel::OnDisable() {
  for (const auto& target : targets)
    if (engine::Object* alive = target.Get()) alive->SetActive(false);
}

void Turntable::Update() {
  engine::Object& object = GetObject();
  // Scaling by the frame time keeps the speed independent of the frame rate: at 30 degrees per
  // second a frame of 0.02 s turns 0.6 degrees.
  const float turn = glm::radians(degreesPerSecond * GetWorld().GetTime().deltaTime);
  // Multiplying the turn on the left applies it about the parent's Y axis, so a tilted object
  // keeps its tilt while it turns.
  object.SetLocalRotation(glm::angleAxis(turn, glm::vec3(0, 1, 0)) * object.LocalRotation());
}

engine::Object& BuildSoundObject(engine::World& world, engine::Object& parent,
                                 const ScreenSettings& settings) {
  engine::Object& sound = world.CreateObject("SoundManager", &parent);
  sound.AddComponent<engine::AudioListener>();
  const engine::AudioClip music =
      settings.soundFolder ? kit::MusicLoop(kit::Tune::Menu) : engine::AudioClip();
  auto& player = sound.AddComponent<engine::AudioSource>(music, true, true);
  player.SetVolume(kit::kMusicVolume);
  sound.AddComponent<kit::MusicDuck>().music = engine::Ref<engine::AudioSource>(player);
  // The name is what AddPressSounds searches for; rename both together or the buttons fall silent.
  engine::Object& presses = world.CreateObject("Presses", &sound);
  kit::Vary(presses.AddComponent<engine::AudioSource>());
  engine::Object& chime = world.CreateObject("Coins", &sound);
  kit::Vary(chime.AddComponent<engine::AudioSource>());
  // The clip may be set after the component is added because the callback reads `coin` only when
  // it plays.
  chime.AddComponent<CoinChime>().coin = LoadTakes(settings, "coin");
  // Until the settings panel's set-up runs, the stored choice decides.
  if (auto* prefs = state::StoreOf(world)) sound.SetActive(prefs->GetInt(state::keys::kSound) != 1);
  return sound;
}

void AddPressSounds(engine::Object& root, engine::Object& sound, const ScreenSettings& settings) {
  engine::Object* presses = sound.Find("Presses");
  if (!presses) return;
  AddPressSoundsBelow(root, engine::Ref<engine::AudioSource>(*presses->GetComponent<engine::AudioSource>()),
                      LoadTakes(settings, "click"));
}

void BuildStage(engine::World& world) {
  engine::Object& camera = world.CreateObject("Camera");
  camera.AddComponent<engine::SceneCamera>().fovYDegrees = 40;
  camera.SetPosition({0, 7, 26});
  camera.LookAt({0, 4.2f, 0});
  engine::Object& sky = world.CreateObject("Environment");
  auto& environment = sky.AddComponent<engine::Environment>();
  environment.fog.density = 0.01f;
  environment.sky.top = {0.16f, 0.28f, 0.52f};
  environment.sky.horizon = {0.55f, 0.68f, 0.85f};
  // Copied from the horizon, so set that first; with equal colours, distant ground fades into the
  // sky without an edge.
  environment.fog.colour = environment.sky.horizon;
  environment.light.intensity = 0.95f;
  environment.light.direction = {-0.4f, -1, -0.6f};  // from behind the camera, onto the animals' faces
  engine::Object& floor = world.CreateObject("Floor");
  floor.AddComponent<engine::MeshRenderer>(engine::render::MeshId::Cylinder, glm::vec3(0.32f, 0.5f, 0.3f))
      .castsShadow = false;
  floor.SetLocalScale({16, 0.4f, 16});
  // The drop is half the height scale, so change the two together: a mesh one unit tall and
  // centred on its origin then has its top at 0.
  floor.SetPosition({0, -0.2f, 0});
}

engine::Button& AddCloseButton(engine::World& world, engine::Object& panel) {
  return kit::AddButton(world, "Close", panel, engine::UiRect::Fixed({1, 0}, {-24, 24}, {90, 90}),
                        kit::colours::kAlarm, "X", 52, 45);
}

void AddCoinIcon(engine::World& world, engine::Object& parent, const engine::UiRect& rect) {
  // Half the height as corner radius gives a circle only when the rect is square: a 40 by 40 rect
  // gets a radius of 20.
  kit::AddPanel(world, "Coin", parent, rect, {1, 0.78f, 0.2f, 1}, rect.sizeDelta.y / 2);
}

void AddHeading(engine::World& world, engine::Object& panel, const char* text, float top) {
  kit::AddText(world, "Heading", panel, engine::UiRect::Fixed({0.5f, 0}, {0, top}, {1040, 100}), text, 72,
               kit::colours::kGold);
}

}  // namespace scenes::screens
