// "GameOver": the result of the level just played over the chosen animal on the stage: the
// complete panel with the reward and Next, or the fail panel; Restart and Home on both.
#include <string>

#include "ads/placement.h"
#include "engine/prefs/prefs.h"
#include "menus/game_over.h"
#include "scenes/kit/ad_service.h"
#include "scenes/kit/loading.h"
#include "scenes/kit/widgets.h"
#include "scenes/models/models.h"
#include "scenes/screens/parts.h"
#include "scenes/screens/screens.h"
#include "state/progress.h"

namespace scenes {
namespace {

using engine::Object;
using engine::UiRect;
using ObjectRef = engine::Ref<Object>;
namespace colours = kit::colours;

// Builds the frame that both results share: same place, same size, heading at the top. The panel
// is returned inactive, and callers go on adding children to it in that state, so neither result
// shows until its panel is activated.
Object& AddResultPanel(engine::World& world, Object& canvas, const char* name, const char* heading,
                       engine::UiColor headingColour) {
  Object& panel = kit::AddPanel(world, name, canvas, UiRect::Fixed({0, 0.5f}, {80, 50}, {900, 800}),
                                {0.05f, 0.08f, 0.15f, 0.92f}, 30);
  panel.GetComponent<engine::Panel>()->blocksPointer = true;
  kit::AddText(world, "Heading", panel, UiRect::Fixed({0.5f, 0}, {0, 50}, {860, 130}), heading, 92,
               headingColour);
  panel.SetActive(false);
  return panel;
}

// Restart and Home side by side at the panel's foot.
void AddRestartAndHome(engine::World& world, Object& panel, GameOver& result) {
  // The buttons are 360 wide and centred 200 to either side of the middle, so they span -380 to
  // -20 and 20 to 380, leaving a gap of 40 inside the 900-wide panel.
  kit::AddButton(world, "Restart", panel, UiRect::Fixed({0.5f, 1}, {-200, -50}, {360, 120}),
                 colours::kMenuButton, "RESTART", 50)
      .Bind(result, &GameOver::Restart);
  kit::AddButton(world, "Home", panel, UiRect::Fixed({0.5f, 1}, {200, -50}, {360, 120}), colours::kMenuButton,
                 "HOME", 50)
      .Bind(result, &GameOver::Home);
}

// Builds the success panel and hands GameOver references to the parts it must reach later: the
// score label, the Next button and the panel itself.
void BuildCompletePanel(engine::World& world, Object& canvas, GameOver& result) {
  Object& panel = AddResultPanel(world, canvas, "CompletePanel", "LEVEL COMPLETE!", colours::kGold);
  kit::AddText(world, "RewardLabel", panel, UiRect::Fixed({0.5f, 0}, {0, 200}, {800, 70}), "REWARD", 48);
  Object& reward = kit::AddPanel(world, "Reward", panel, UiRect::Fixed({0.5f, 0}, {0, 280}, {520, 130}),
                                 {0.1f, 0.14f, 0.24f, 1}, 40);
  screens::AddCoinIcon(world, reward, UiRect::Fixed({0, 0.5f}, {30, 0}, {84, 84}));
  auto& score = kit::AddText(world, "Score", reward, UiRect::Stretch(), "0", 80, colours::kGold);
  // Moves the number 45 to the right of centre to balance the coin, which takes up 30 to 114 from
  // the left edge of the box.
  score.GetObject().GetComponent<UiRect>()->anchoredPosition = {45, 0};
  result.Score = engine::Ref(score);
  // Next stands 200 to 340 above the panel's foot, clear of Restart and Home, which reach from 50
  // to 170.
  auto& next = kit::AddButton(world, "Next", panel, UiRect::Fixed({0.5f, 1}, {0, -200}, {760, 140}),
                              colours::kGo, "NEXT LEVEL", 64);
  next.Bind(result, &GameOver::Next);
  next.GetObject().SetActive(false);
  // GameOver gets the button's object, not the Button component, since it is the object that
  // starts inactive and has to be switched on.
  result.Nextbutton = ObjectRef(next.GetObject());
  AddRestartAndHome(world, panel, result);
  result.CompletePanel = ObjectRef(panel);
}

void BuildFailPanel(engine::World& world, Object& canvas, GameOver& result) {
  Object& panel = AddResultPanel(world, canvas, "FailPanel", "CAUGHT!", colours::kAlarm);
  kit::AddText(world, "Text", panel, UiRect::Fixed({0.5f, 0}, {0, 260}, {800, 200}),
               "The ranger got you this time. Stay away from his truck and try again!", 46)
      .bold = false;
  AddRestartAndHome(world, panel, result);
  result.FailPanel = ObjectRef(panel);
}

// The animal that played the level, turning on the stage to the panel's right.
void BuildWinner(engine::World& world) {
  // Falls back to the Dino when no kind is selected, and to variant 0 when the world has no
  // preference store, so the stage is not left empty.
  const state::AnimalKind kind = state::FirstSelectedKind().value_or(state::AnimalKind::Dino);
  int variant = 0;
  if (auto* prefs = world.Service<engine::prefs::PreferenceStore>())
    variant = prefs->GetInt(state::VariantKey(kind));
  // The animal is a child of this stand, so turning the stand turns the animal. At 20 degrees per
  // second a full turn takes 18 seconds.
  Object& stand = world.CreateObject("Winner");
  stand.SetPosition({-4.5f, 0, 0});
  stand.AddComponent<screens::Turntable>().degreesPerSecond = 20;
  models::AddPlayerAnimation(models::BuildPlayerAnimal(world, kind, variant, &stand));
}

}  // namespace

// The GameOver component is added before the panels, because their builders bind buttons to it and
// fill in its references. The panels and the loading screen hang under the same canvas.
void BuildGameOver(engine::World& world, const ScreenSettings& settings) {
  kit::BuildAdService(world);
  screens::BuildStage(world);
  BuildWinner(world);
  Object& sound = screens::BuildSoundObject(world, world.CreateObject("Sound"), settings);
  Object& canvas = world.CreateObject(kGameOverScene);
  canvas.AddComponent<engine::Canvas>();
  auto& result = canvas.AddComponent<GameOver>();
  BuildCompletePanel(world, canvas, result);
  BuildFailPanel(world, canvas, result);
  Object& loading = kit::AddLoadingScreen(world, "Loading", canvas);
  loading.AddComponent<LoadingAds>();
  result.Loading = ObjectRef(loading);
  // Comes last, when the buttons of both panels are already on the canvas that is passed in.
  screens::AddPressSounds(canvas, sound, settings);
}

}  // namespace scenes
