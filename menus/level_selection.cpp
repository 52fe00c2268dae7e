/*
 * Opens the levels a player has reached and starts the one pressed. Each activation reads the
 * unlock counts of both maps into fields and hides that many lock badges; a later press is checked
 * against the same fields, so OnEnable must have run first. The numbered public methods only pick
 * the map or list for one shared helper.
 */
#include "menus/level_selection.h"

#include <string>
#include <string_view>

#include "ads/ads_manager.h"
#include "engine/core/world.h"
#include "menus/detail/scene_refs.h"
#include "state/analytics_events.h"
#include "state/store.h"

namespace menus {
namespace {

using state::Map;

constexpr std::size_t kLockBadge = 1;  // a level button's second child
constexpr std::string_view kLevelScene = "GamePlay";

}  // namespace

void LevelSelectionScreen::Start() { GetWorld().SetTimeScale(1); }

void LevelSelectionScreen::OnEnable() {
  const auto action = state::Action(*this);
  engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  for (Map map : state::kAllMaps) {
    const std::string key = state::UnlockKey(kind, map);
    // GameOver::AdvanceLevel compares this stored key with the raised level key: finishing level 0
    // raises that key to 1, which matches only if 1 is stored here.
    if (prefs.GetInt(key) == 0) prefs.SetInt(key, 1);
    UnlockCount(map) = state::StoredCount(prefs, key, 1, state::kLevelsPerMap);
  }
  unlockLevels_1(unlockLevelNum_1);
  unlockLevels_2(unlockLevelNum_2);
}

void LevelSelectionScreen::unlockLevels_1(int num) { HideBadges(levelButton_1, num); }
void LevelSelectionScreen::unlockLevels_2(int num) { HideBadges(levelButton_2, num); }

void LevelSelectionScreen::HideBadges(const ButtonList& buttons, int num) {
  // Stops at the shorter of the count and the list, and a count of 0 or less hides nothing. Badges
  // are never switched back on here.
  for (int i = 0; i < num && static_cast<std::size_t>(i) < buttons.size(); ++i) {
    detail::SetChildActive(buttons[static_cast<std::size_t>(i)], kLockBadge, false);
  }
}

void LevelSelectionScreen::LevelCounter_1(int levelNum) { ChooseLevel(Map::City, levelNum); }
void LevelSelectionScreen::LevelCounter_2(int levelNum) { ChooseLevel(Map::Village, levelNum); }

void LevelSelectionScreen::ChooseLevel(Map map, int levelNum) {
  const auto action = state::Action(*this);
  engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  // Written before the lock check, so a refused press still changes the stored choice. Levels
  // count from 0: with 3 unlocked, 0 to 2 pass and 3 is refused.
  state::WriteLevelChoice(prefs, kind, map, levelNum);
  if (levelNum >= UnlockCount(map)) return;  // locked: refused without a word

  detail::SetActive(loading, true);
  StartRoutine(Delayloading());
  const std::string event =
      state::LevelEventName(kind, map, state::LevelStep::Chosen, prefs.GetInt(state::LevelKey(kind, map)));
  WithAds([&event](AdsManager& ads) { ads.LogEvent(event); });
}

engine::Routine LevelSelectionScreen::Delayloading() {
  co_await engine::Wait(detail::kLoadingSeconds);
  GetWorld().LoadScene(kLevelScene);
}

int& LevelSelectionScreen::UnlockCount(Map map) {
  return map == Map::City ? unlockLevelNum_1 : unlockLevelNum_2;
}

}  // namespace menus
