// "GameOver": the result of the level just played over the chosen animal on the stage: the
// complete panel with the reward and Next, or the fail panel; Restart and Home on both.
#include <algorithm>
#include <cmath>
#include <string>

#include "ads/placement.h"
#include "engine/prefs/prefs.h"
#include "engine/render/scene_render.h"
#include "menus/game_over.h"
#include "menus/result_breakdown.h"
#include "scenes/button_hotkey.h"
#include "scenes/kit/ad_service.h"
#include "scenes/kit/loading.h"
#include "scenes/kit/widgets.h"
#include "scenes/models/models.h"
#include "scenes/screens/parts.h"
#include "scenes/screens/screens.h"
#include "state/progress.h"
#include "state/services.h"

namespace scenes {
namespace {

using engine::Object;
using engine::UiRect;
using ObjectRef = engine::Ref<Object>;
namespace colours = kit::colours;

// The result panels on the left; the turntable stands in the space to their right.
constexpr float kPanelLeft = 80;
constexpr float kPanelWidth = 900;
constexpr float kPanelHeight = 940;

Object& AddResultPanel(engine::World& world, Object& canvas, const char* name, const char* heading,
                       engine::UiColor headingColour) {
  Object& panel = kit::AddPanel(world, name, canvas,
                                UiRect::Fixed({0, 0.5f}, {kPanelLeft, 40}, {kPanelWidth, kPanelHeight}),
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

// Under the reward: prey, props and the level bonus, counting up (ResultBreakdown).
void AddBreakdown(engine::World& world, Object& panel) {
  Object& rows = kit::Widget(world, "Breakdown", panel, UiRect::Fixed({0.5f, 0}, {0, 410}, {620, 156}));
  auto& breakdown = rows.AddComponent<ResultBreakdown>();
  const char* names[] = {"PREY EATEN", "PROPS SMASHED", "LEVEL BONUS"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    Object& row =
        kit::Widget(world, "Row", rows, UiRect::Fixed({0, 0}, {0, 52 * static_cast<float>(i)}, {620, 52}));
    kit::AddText(world, "Name", row, UiRect::Stretch(), names[i], 36, {0.75f, 0.8f, 0.9f, 1}).align =
        engine::TextAlign::Left;
    auto& value = kit::AddText(world, "Value", row, UiRect::Stretch(), "0", 40, colours::kGold);
    value.align = engine::TextAlign::Right;
    value.bold = true;
    breakdown.values[i] = engine::Ref(value);
  }
}

void BuildCompletePanel(engine::World& world, Object& canvas, GameOver& result) {
  Object& panel = AddResultPanel(world, canvas, "CompletePanel", "LEVEL COMPLETE!", colours::kGold);
  kit::AddText(world, "RewardLabel", panel, UiRect::Fixed({0.5f, 0}, {0, 200}, {800, 70}), "REWARD", 48);
  Object& reward = kit::AddPanel(world, "Reward", panel, UiRect::Fixed({0.5f, 0}, {0, 280}, {520, 130}),
                                 {0.1f, 0.14f, 0.24f, 1}, 40);
  screens::AddCoinIcon(world, reward, UiRect::Fixed({0, 0.5f}, {30, 0}, {84, 84}));
  auto& score = kit::AddText(world, "Score", reward, UiRect::Stretch(), "0", 80, colours::kGold);
  score.GetObject().GetComponent<UiRect>()->anchoredPosition = {45, 0};
  result.Score = engine::Ref(score);
  AddBreakdown(world, panel);
  auto& next = kit::AddButton(world, "Next", panel, UiRect::Fixed({0.5f, 1}, {0, -200}, {760, 140}),
                              colours::kGo, "NEXT LEVEL", 64);
  next.Bind(result, &GameOver::Next);
  next.GetObject().SetActive(false);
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

// Keeps the stage and the animal turning on it in the space right of the result panel at any
// window shape: the middle of that space, sized to fit it, seen through the scene's camera.
class BesidePanel final : public engine::Behaviour {
 public:
  engine::Ref<Object> floor;
  engine::Ref<Object> camera;
  float panelRight = kPanelLeft + kPanelWidth;  // reference pixels from the canvas's left edge

 protected:
  void Awake() override { ui = GetWorld().GetServices().ui; }
  void Update() override {
    const Object* eye = camera.Get();
    const auto* lens = eye ? eye->GetComponent<engine::SceneCamera>() : nullptr;
    if (!lens || !ui) return;
    const glm::vec2 window = glm::max(ui->WindowSize(), glm::vec2(1));
    const float canvasWidth = window.x / std::min(window.x / 1920, window.y / 1080);
    const float free = std::clamp(1 - panelRight / canvasWidth, 0.1f, 1.0f);  // share of the width
    const float depth = std::abs(eye->Position().z);
    const float halfWidth = depth * std::tan(glm::radians(lens->fovYDegrees) / 2) * window.x / window.y;
    // The screen's right is the world's -X here: the camera looks along -Z.
    const float x = -(1 - free) * halfWidth;
    const float size = std::clamp(free * halfWidth / kStageHalfWidth, 0.45f, 1.0f);
    Object& stand = GetObject();
    stand.SetPosition({x, 0, 0});
    stand.SetLocalScale(glm::vec3(size));
    if (Object* disc = floor.Get()) {
      disc->SetPosition({x, disc->Position().y, 0});
      disc->SetLocalScale({kFloorDiameter * size, disc->LocalScale().y, kFloorDiameter * size});
    }
  }

 private:
  static constexpr float kStageHalfWidth = 9;  // world units the stage and a turning animal need
  static constexpr float kFloorDiameter = 14;
  const engine::UiSystem* ui = nullptr;  // the world's, looked up at Awake
};

// The animal that played the level, turning on the stage to the panel's right.
void BuildWinner(engine::World& world) {
  const state::AnimalKind kind = state::FirstSelectedKind().value_or(state::AnimalKind::Dino);
  int variant = 0;
  if (auto* prefs = state::StoreOf(world)) variant = prefs->GetInt(state::VariantKey(kind));
  Object& stand = world.CreateObject("Winner");
  stand.SetPosition({-4.5f, 0, 0});
  stand.AddComponent<screens::Turntable>().degreesPerSecond = 20;
  auto& place = stand.AddComponent<BesidePanel>();
  place.floor = ObjectRef(world.Find("Floor"));
  place.camera = ObjectRef(world.Find("Camera"));
  models::AddPlayerAnimation(models::BuildPlayerAnimal(world, kind, variant, &stand));
}

}  // namespace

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
  screens::AddPressSounds(canvas, sound, settings);
  canvas.AddComponent<FocusKeys>();
}

}  // namespace scenes
