/*
 * Settles the level just played when the scene starts, then offers the ways out. Start picks a
 * panel from the cross-scene outcome code; for a completed level ShowCompleted pays the coins and
 * AdvanceLevel moves the stored level and unlock keys, both before the panel shows. Next, Restart
 * and Home put up the loading overlay and start a timed routine that changes the scene, Restart
 * first lowering the level keys of a completed level.
 */
#include "menus/game_over.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "ads/ads_manager.h"
#include "engine/core/world.h"
#include "menus/detail/app_services.h"
#include "menus/detail/scene_refs.h"
#include "state/analytics_events.h"
#include "state/coins.h"
#include "state/progress.h"
#include "state/store.h"

namespace {

using menus::detail::SetActive;
using state::AnimalKind;
using state::Map;

// Restart lowers the level keys in this order, whichever kind and map were played.
constexpr std::array<std::pair<AnimalKind, Map>, 8> kRestartOrder = {{
    {AnimalKind::Dino, Map::City},
    {AnimalKind::Dino, Map::Village},
    {AnimalKind::Tiger, Map::City},
    {AnimalKind::Tiger, Map::Village},
    {AnimalKind::Gorilla, Map::City},
    {AnimalKind::Gorilla, Map::Village},
    {AnimalKind::Bear, Map::City},
    {AnimalKind::Bear, Map::Village},
}};

constexpr std::string_view kLevelScene = "GamePlay";
constexpr std::string_view kMenuScene = "MainMenu";

// key + by, held to the 32-bit range (a key is never driven past its limits by repeated presses).
std::int32_t AddToKey(engine::prefs::PreferenceStore& prefs, const std::string& key, std::int64_t by) {
  constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
  // `by` is 64-bit, so the sum cannot wrap before the clamp: a key at 2147483647 plus 1 stays
  // 2147483647. Callers get back the value that was stored.
  const std::int64_t sum = std::clamp<std::int64_t>(prefs.GetInt(key) + by, low, high);
  prefs.SetInt(key, static_cast<std::int32_t>(sum));
  return static_cast<std::int32_t>(sum);
}

}  // namespace

void GameOver::Start() {
  // The reward, the level key and the unlock count of a completed level are one result.
  const auto action = state::Action(*this);
  // Any other code shows no panel, pays nothing and moves no key; only the banner below is asked
  // for.
  const int outcome = state::CrossScene::gameOver;
  if (outcome == kFailed) {
    SetActive(FailPanel, true);
    WithAds([](AdsManager& ads) { ads.LogEvent(std::string(state::events::kFail)); });
  } else if (outcome == kCompleted) {
    ShowCompleted();
  }
  WithAds([](AdsManager& ads) { ads.ShowBannerAd(); });
}

void GameOver::ShowCompleted() {
  // Has to come before AdvanceLevel, which hides the button again after the map's last level.
  SetActive(Nextbutton, true);
  // Plain 32-bit arithmetic as the scores are kept; the coin total itself saturates.
  const std::int64_t reward = static_cast<std::int64_t>(state::CrossScene::propsScore) +
                              state::CrossScene::currentScore + kFixedReward;
  // Clamped once, so the label and the coin total get the same number: 120 for props and 300 for
  // score give 120 + 300 + 500 = 920.
  const auto shown = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      reward, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  menus::detail::SetText(Score, std::to_string(shown));
  state::AddCoins(state::Prefs(*this), shown);
  AdvanceLevel();
  SetActive(CompletePanel, true);
}

void GameOver::AdvanceLevel() {
  engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  // With no selected kind or no chosen map, no key moves and no event goes out, though the coins
  // are already paid and the panel still shows.
  const std::optional<AnimalKind> kind = state::FirstSelectedKind();
  if (!kind) return;
  const std::optional<Map> map = state::ChosenMap(prefs, *kind);
  if (!map) return;
  const std::int32_t level = AddToKey(prefs, state::LevelKey(*kind, *map), 1);
  const std::string unlockKey = state::UnlockKey(*kind, *map);
  // `level` is the raised key. With level key 3 and unlock key 4, level becomes 4, matches, and
  // the unlock key goes to 5; replaying that level with unlock key 7 leaves it at 7.
  if (prefs.GetInt(unlockKey) == level) AddToKey(prefs, unlockKey, 1);
  if (level == state::kLevelsPerMap) SetActive(Nextbutton, false);
  const std::string event = state::LevelEventName(*kind, *map, state::LevelStep::Completed, level);
  WithAds([&event](AdsManager& ads) { ads.LogEvent(event); });
}

void GameOver::Next() {
  SetActive(Loading, true);
  StartRoutine(delagameplay());
}

void GameOver::Restart() {
  const auto action = state::Action(*this);
  // Takes back the 1 that AdvanceLevel added, so a played key raised from 3 to 4 returns to 3;
  // unlock keys and coins stay. A failed level advanced nothing, so nothing is lowered.
  if (state::CrossScene::gameOver == kCompleted) {
    engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
    for (const auto& [kind, map] : kRestartOrder) AddToKey(prefs, state::LevelKey(kind, map), -1);
  }
  SetActive(Loading, true);
  StartRoutine(delagameplay());
}

void GameOver::Home() {
  SetActive(Loading, true);
  StartRoutine(delayhome());
}

engine::Routine GameOver::delagameplay() {
  co_await engine::Wait(menus::detail::kLoadingSeconds);
  GetWorld().LoadScene(kLevelScene);
}

engine::Routine GameOver::delayhome() {
  co_await engine::Wait(menus::detail::kLoadingSeconds);
  GetWorld().LoadScene(kMenuScene);
}

void GameOver::Refrence(const std::string& link) { menus::detail::OpenPage(GetWorld(), link); }

void GameOver::Analytics_Logevent(const std::string& id) {
  WithAds([&id](AdsManager& ads) { ads.LogEvent(id); });
}
