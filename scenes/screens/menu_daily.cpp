// "MainMenu": the daily reward calendar's panel: a week of tiles, the countdown, the claim button
// and the debug buttons (shown with --calendar-debug).
#include <array>
#include <string>

#include "menus/daily_reward_ui.h"
#include "menus/daily_rewards.h"
#include "menus/daily_rewards_interface.h"
#include "scenes/kit/widgets.h"
#include "scenes/screens/menu_detail.h"
#include "scenes/screens/parts.h"

namespace scenes::screens {
namespace {

using engine::Object;
using engine::UiRect;
using ObjectRef = engine::Ref<Object>;
using LabelRef = engine::Ref<engine::TextLabel>;
namespace colours = kit::colours;

// Builds the daily reward dialog once, as a hidden object tree, and wires it to two components on
// its body. DailyRewards receives the amounts, while DailyRewardsInterface receives references to
// the tiles, the countdown label and the buttons. This one array drives both the reward list and
// the row of tiles, so a reward and its tile share an index.
constexpr std::array<std::int32_t, 7> kWeek = {100, 200, 300, 400, 500, 750, 1500};
constexpr float kTileWidth = 220;
constexpr float kTileGap = 22;

DailyRewardUI& AddTile(engine::World& world, Object& row, int index) {
  // Index 3 sits in the middle and the pitch is 220 + 22 = 242, so the centres run from -726 to
  // 726 and the tiles span 1672 of the row's 1760. The 3 holds for seven days; another week length
  // needs another middle.
  const float x = (index - 3) * (kTileWidth + kTileGap);
  Object& tile =
      kit::AddPanel(world, ("Day" + std::to_string(index + 1)).c_str(), row,
                    UiRect::Fixed({0.5f, 0.5f}, {x, 0}, {kTileWidth, 300}), {0.12f, 0.17f, 0.28f, 1}, 22);
  auto& ui = tile.AddComponent<DailyRewardUI>();
  ui.showRewardName = true;
  // Drawn first, under the texts: the gold frame of the day that can be claimed.
  Object& available = kit::AddPanel(world, "Available", tile, UiRect::Stretch(), colours::kGold, 22);
  // Covers all but the rim of the gold panel, which leaves the frame; as its child it shows and
  // hides with it.
  kit::AddPanel(world, "Inner", available, UiRect::Stretch({0, 0}, {1, 1}, 8), {0.18f, 0.25f, 0.4f, 1}, 16);
  available.SetActive(false);
  ui.UnclaimAvailable = ObjectRef(available);
  ui.textDay =
      LabelRef(kit::AddText(world, "Day", tile, UiRect::Fixed({0.5f, 0}, {0, 20}, {200, 60}), "", 40));
  AddCoinIcon(world, tile, UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {80, 80}));
  ui.textReward = LabelRef(kit::AddText(world, "Reward", tile, UiRect::Fixed({0.5f, 1}, {0, -10}, {210, 90}),
                                        "", 36, colours::kGold));
  // Added last so that it lies over the day, coin and amount, which stay dimly visible through its
  // 0.75 alpha.
  Object& claimed =
      kit::AddPanel(world, "Claimed", tile, UiRect::Stretch(), {0.02f, 0.03f, 0.06f, 0.75f}, 22);
  kit::AddText(world, "Text", claimed, UiRect::Stretch(), "CLAIMED", 40, {0.5f, 0.9f, 0.5f, 1});
  claimed.SetActive(false);
  ui.Claimed = ObjectRef(claimed);
  return ui;
}

void AddDebugPanel(engine::World& world, Object& body, DailyRewardsInterface& calendar) {
  Object& debug = kit::AddPanel(world, "Debug", body, UiRect::Fixed({0, 1}, {30, -30}, {560, 90}),
                                {0.3f, 0.1f, 0.1f, 0.8f}, 16);
  const std::pair<const char*, const char*> buttons[] = {
      {"AdvanceDay", "+1 DAY"}, {"AdvanceHour", "+1 H"}, {"Reset", "RESET"}};
  // Paired with the captions above by position, so both lists must keep the same order.
  engine::Ref<engine::Button>* fields[] = {&calendar.buttonAdvanceDay, &calendar.buttonAdvanceHour,
                                           &calendar.buttonReset};
  // A step of 182 is a 170 wide button and a gap of 12: left edges at 10, 192 and 374, the last
  // ending at 544 inside the 560 panel.
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    *fields[i] = engine::Ref(kit::AddButton(world, buttons[i].first, debug,
                                            UiRect::Fixed({0, 0.5f}, {10 + i * 182.0f, 0}, {170, 70}),
                                            {0.6f, 0.25f, 0.25f, 1}, buttons[i].second, 30, 14));
  }
  calendar.panelDebug = ObjectRef(debug);
}

}  // namespace

Object& BuildDailyRewardPanel(MenuBuild& build) {
  engine::World& world = build.world;
  // The back key finds the close button by the path "DailyReward/Body/Close", so renaming this
  // object or the body trips the assert in AddBackKey.
  Object& dialog = kit::AddPanel(world, "DailyReward", build.canvas, UiRect::Stretch(), kDialogBackdrop, 0);
  dialog.GetComponent<engine::Panel>()->blocksPointer = true;
  Object& body = kit::AddPanel(world, "Body", dialog, UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {1800, 820}),
                               {0.06f, 0.09f, 0.16f, 0.96f}, 28);
  body.GetComponent<engine::Panel>()->blocksPointer = true;
  AddHeading(world, body, "DAILY REWARD", 40);
  // The calendar and its panel on the body, which only wakes when the dialog first opens.
  auto& calendar = body.AddComponent<DailyRewards>();
  for (std::int32_t amount : kWeek) calendar.rewards.push_back({"COINS", amount});
  auto& panel = body.AddComponent<DailyRewardsInterface>();
  Object& row = kit::Widget(world, "Week", body, UiRect::Fixed({0.5f, 0}, {0, 160}, {1760, 300}));
  // Tiles are appended in the order of the rewards, day 0 first.
  for (int day = 0; day < static_cast<int>(kWeek.size()); ++day)
    panel.dailyRewardsUI.emplace_back(AddTile(world, row, day));
  panel.textTimeDue =
      LabelRef(kit::AddText(world, "TimeDue", body, UiRect::Fixed({0.5f, 0}, {0, 500}, {1600, 70}), "", 42));
  panel.buttonClaim = engine::Ref(kit::AddButton(
      world, "Claim", body, UiRect::Fixed({0.5f, 1}, {0, -60}, {480, 130}), colours::kGo, "CLAIM", 60));
  AddCoinBox(world, body, UiRect::Fixed({1, 1}, {-40, -70}, {380, 96}));
  AddDebugPanel(world, body, panel);
  // The listener holds a Ref and checks it, since the dialog may be gone when it runs.
  AddCloseButton(world, body).AddListener([dialog = ObjectRef(dialog)] {
    if (Object* alive = dialog.Get()) alive->SetActive(false);
  });
  // Hidden only after everything is wired, so the body's components find their references filled
  // when they wake.
  dialog.SetActive(false);
  return dialog;
}

}  // namespace scenes::screens
