// The GamePlay scene, assembled in start order (detail.h).
#include "scenes/gameplay/gameplay_scene.h"

#include <algorithm>

#include "ads/ads_strategy.h"
#include "engine/core/log.h"
#include "gameplay/cover_hold.h"
#include "gameplay/game_controller.h"
#include "scenes/feel/build.h"
#include "scenes/gameplay/detail.h"
#include "scenes/kit/music.h"
#include "scenes/map_bounds.h"
#include "scenes/models/models.h"
#include "state/services.h"

namespace scenes {
namespace {

using namespace gameplay_scene;

// The order is fixed: BuildHud hands entry 0 to the controller as Citytextbar and entry 1 as
// Villagetextbar.
const kit::CounterBar kBars[] = {
    {"Citytextbar", {gameplay::Target::Male, gameplay::Target::Bus, gameplay::Target::Building}},
    {"Villagetextbar",
     {gameplay::Target::Male, gameplay::Target::Sheep, gameplay::Target::Rabbit, gameplay::Target::Cow}},
};

// The camera is framed for the animal that plays (the first planned), the bounds follow its map.
void BuildCameraAndBounds(Site& site) {
  // With no store, or a store whose choices name no level, the plan is empty and the view falls
  // back to the City, the Dino and a default Spot.
  const auto* prefs = state::StoreOf(site.world);
  const std::vector<PlannedLevel> planned = prefs ? PlannedLevels(*prefs) : std::vector<PlannedLevel>{};
  const state::Map map = planned.empty() ? state::Map::City : planned.front().map;
  const state::AnimalKind kind = planned.empty() ? state::AnimalKind::Dino : planned.front().kind;
  const Scenery& scenery = Layout(map).scenery;

  engine::Object& bounds = site.world.CreateObject("Bounds");
  auto& keep = bounds.AddComponent<MapBounds>();
  keep.minX = scenery.walkable.x0;
  keep.minZ = scenery.walkable.z0;
  keep.maxX = scenery.walkable.x1;
  keep.maxZ = scenery.walkable.z1;

  // BuildPlayers writes these heights, so it has to run first; before that every kind reads as 8.
  const float height = site.animalHeights[state::Index(kind)];
  // Two lookups: the level gives an index by kind, and that index picks the spot. In the City's
  // first level, kind index 0 reads spawns {6, 4, 5, 7} as 6, so the camera starts from
  // places.spawns[6].
  const Spot start = planned.empty()
                         ? Spot{}
                         : Layout(map).places.spawns[static_cast<std::size_t>(
                               Layout(map).levels[planned.front().level].spawns[state::Index(kind)])];
  // BuildHud reads this pointer to decide whether to build the feel objects, so the camera has to
  // exist before the heads-up display.
  site.camera = &kit::BuildCamera(site.world, height, start, site.obstacles, scenery.fogDensity);
}

// The 40-second interstitial timer and its countdown panel over the play.
void BuildAdTimer(Site& site, engine::Object& hud) {
  engine::World& world = site.world;
  engine::Object& panel =
      kit::AddPanel(world, "AdsCountdown", hud, engine::UiRect::Stretch(), kit::colours::kShade, 0);
  panel.GetComponent<engine::Panel>()->blocksPointer = true;
  panel.AddComponent<CoverHold>();  // the level waits beneath the countdown
  auto& countdown = panel.AddComponent<OnEnableAds>();
  countdown.TextHere = engine::Ref<engine::TextLabel>(kit::AddText(
      world, "Text", panel, engine::UiRect::Stretch(), "Ad is loading...", 72, kit::colours::kGold));
  panel.SetActive(false);
  // The timer gets an object of its own because the panel starts inactive; it holds the panel
  // through Loading.
  engine::Object& timer = world.CreateObject("AdsStrategy");
  timer.AddComponent<AdsStrategy>().Loading = engine::Ref<engine::Object>(panel);
}

// Whatever covers the play: the guidance hides while one of them shows.
std::vector<engine::Ref<engine::Object>> Covers(const GameController& c, const engine::Object* adCountdown) {
  // The result is a snapshot: a panel added to the controller's slots after this call is not in
  // it. That is why BuildHud asks for it only once the task panels and the tutorial have been
  // built.
  std::vector<engine::Ref<engine::Object>> covers = {c.ResumePanel, c.Tutorial, c.Loading};
  // The two outcome fields refer to labels, while a cover is an object, so each set label is
  // traded for the object it sits on and an unset one is skipped.
  if (const engine::TextLabel* done = c.LevelCompleted.Get()) covers.emplace_back(done->GetObject());
  if (const engine::TextLabel* caught = c.LevelFailed.Get()) covers.emplace_back(caught->GetObject());
  if (adCountdown) covers.emplace_back(const_cast<engine::Object&>(*adCountdown));
  for (state::AnimalKind kind : state::kAllKinds)
    for (state::Map map : state::kAllMaps)
      for (const auto& panel : c.*GameController::Slots(kind, map).panels) covers.push_back(panel);
  return covers;
}

// Needs a controller, since it is dereferenced at once; BuildGamePlay checks for one before
// calling.
void BuildHud(Site& site) {
  GameController& controller = *site.controller;
  feel::Feel feel;
  // The callback fills the local `feel` by reference and the code below reads it, so it must run
  // before kit::BuildHud returns. Without a camera `feel` keeps its defaults, which the checks
  // below allow for.
  const kit::Hud hud = kit::BuildHud(site.world, controller, kBars, [&site, &feel](engine::Object& root) {
    if (site.camera) feel = feel::BuildFeel(site.world, root, *site.camera, site.sounds.siren);
    BuildTaskPanels(site, root);
    BuildTutorial(site, root);
    BuildAdTimer(site, root);
  });
  controller.Citytextbar = engine::Ref<engine::Object>(*hud.bars[0]);
  controller.Villagetextbar = engine::Ref<engine::Object>(*hud.bars[1]);
  for (engine::Object* bar : hud.bars) bar->SetActive(false);
  if (feel.guidance) {
    // The countdown panel is found by name, so this string must match the one BuildAdTimer gives
    // it.
    feel.guidance->covers = Covers(controller, hud.root->Find("AdsCountdown"));
    // The thumbs' controls and the buttons beside the right edge.
    feel.guidance->keepClear = {controller.joystick, controller.Attack1, controller.Attack2};
    // A button that is not found under the root is left out.
    for (const char* button : {"Pause", "Task"})
      if (engine::Object* found = hud.root->Find(button)) feel.guidance->keepClear.emplace_back(*found);
  }
  // The captions get their own copy of the guidance's list, so a later change to one does not
  // reach the other.
  if (feel.captions && feel.guidance) feel.captions->covers = feel.guidance->covers;
}

// The level's music and ambience, for the map the stored choices open, on the sound object (which
// the level set-up switches with the sound setting); the music ducks under the pause panel.
void BuildLevelSound(Site& site) {
  GameController& controller = *site.controller;
  engine::Object* sound = controller.SoundManager.Get();
  const auto* prefs = state::StoreOf(site.world);
  if (!sound || !prefs) return;
  const std::vector<PlannedLevel> planned = PlannedLevels(*prefs);
  const state::Map map = planned.empty() ? state::Map::City : planned.front().map;
  auto& music = sound->AddComponent<engine::AudioSource>(
      kit::MusicLoop(map == state::Map::City ? kit::Tune::City : kit::Tune::Village), true, true);
  music.SetVolume(kit::kMusicVolume);
  auto& duck = sound->AddComponent<kit::MusicDuck>();
  // Only the music source is handed to the duck; the ambience below is a separate source on a
  // child object.
  duck.music = engine::Ref<engine::AudioSource>(music);
  duck.panels.push_back(controller.ResumePanel);
  engine::Object& ambience = site.world.CreateObject("Ambience", sound);
  ambience.AddComponent<engine::AudioSource>(kit::AmbientLoop(map), true, true)
      .SetVolume(kit::kAmbientVolume);
}

}  // namespace

// The order carries data as well as start order: the players give the camera its heights, and the
// camera must stand before the heads-up display. Without a controller the players, maps, levels
// and camera are still built, but spawns, display and level sound are skipped.
void BuildGamePlay(engine::World& world, const GamePlayOptions& options) {
  engine::World::BuildScope scope(world);
  Site site{world, kit::LoadSounds(options.soundFolder)};
  kit::BuildAdService(world);
  site.controller = kit::BuildLevelController(world, site.sounds).controller;
  if (!site.controller)
    engine::log::Warning("GAMEPLAY", "no preference store; the level scene is scenery only");
  BuildPlayers(site);
  for (state::Map map : state::kAllMaps) BuildMap(site, map);
  BuildLevels(site);
  BuildSpawns(site);
  BuildCameraAndBounds(site);
  if (site.controller) BuildHud(site);
  if (site.controller && options.soundFolder) BuildLevelSound(site);
}

void SelectLevel(engine::prefs::PreferenceStore& prefs, state::AnimalKind kind, state::Map map,
                 int levelIndex) {
  state::SelectionFlag(kind) = 1;
  // Out-of-range levels are pulled to the nearest end: with ten levels, 12 is stored as 9 and -3
  // as 0.
  state::WriteLevelChoice(prefs, kind, map, std::clamp(levelIndex, 0, state::kLevelsPerMap - 1));
}

}  // namespace scenes
