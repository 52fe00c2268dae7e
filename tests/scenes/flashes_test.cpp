// Nothing on screen flashes: over a level played to its end and the result screen after it, the
// brightness of the window's large widget layers (those covering a quarter of it or more: shades,
// loading screens, the pause and result screens) never swings up and down more than 3 times a
// second, the limit past which flashing can set off a seizure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "bot/level_bot.h"
#include "engine/ui/ui.h"
#include "gameplay/game_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/support/game_world.h"
#include "tests/support/log_capture.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr float kSwing = 0.1f;  // a change of a tenth of the brightness range counts

float Luminance(engine::UiColor c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The window's brightness as its large layers leave it, over a mid-grey picture of the play.
float Brightness(const std::vector<engine::DrawCommand>& list, glm::vec2 window) {
  float seen = 0.5f;
  for (const engine::DrawCommand& c : list) {
    const bool area = c.kind == engine::DrawKind::Panel || c.kind == engine::DrawKind::Button ||
                      c.kind == engine::DrawKind::Fill;
    const glm::vec2 low = glm::max(c.rect.min, glm::vec2(0)), high = glm::min(c.rect.Max(), window);
    const glm::vec2 shown = glm::max(high - low, glm::vec2(0));
    if (!area || shown.x * shown.y < 0.25f * window.x * window.y) continue;
    seen += (Luminance(c.color) - seen) * std::clamp(c.color.a, 0.0f, 1.0f);
  }
  return seen;
}

// Counts the swings of at least kSwing (a turn of direction each) within any one second.
struct SwingCounter {
  float extreme = -1;
  int direction = 0;
  std::deque<int> turns;  // frames
  int most = 0;
  void Add(float value, int frame) {
    if (extreme < 0) extreme = value;
    const float change = value - extreme;
    const int now = change > 0 ? 1 : -1;
    if (std::abs(change) >= kSwing && now != direction) {
      direction = now;
      turns.push_back(frame);
      extreme = value;
    } else if ((direction > 0 && value > extreme) || (direction < 0 && value < extreme)) {
      extreme = value;
    }
    while (!turns.empty() && turns.front() <= frame - 60) turns.pop_front();
    most = std::max(most, static_cast<int>(turns.size()));
  }
};

TEST(Flashes, TheCounterSeesAFlashingLayerAndNotASlowOne) {
  const auto most = [](int framesPerHalf) {
    SwingCounter swings;
    for (int frame = 0; frame < 240; ++frame) swings.Add((frame / framesPerHalf) % 2 ? 0.9f : 0.2f, frame);
    return swings.most;
  };
  EXPECT_GT(most(6), 6) << "5 flashes a second";
  EXPECT_LE(most(20), 6) << "1.5 flashes a second";
}

TEST(Flashes, NoLargeLayerSwingsMoreThanThreeTimesASecondThroughALevelAndItsResult) {
  const test::QuietLog quiet;
  for (const auto style : {bot::BotStyle::Careful, bot::BotStyle::Careless}) {
    test::GameWorld game;
    game.ChooseLevel(state::AnimalKind::Tiger, state::Map::City, 2);
    game.world.LoadSceneNow(scenes::kGamePlayScene);
    engine::UiSystem& ui = game.sdk.runtime.Ui();
    ui.SetWindowSize(1280, 720);
    bot::LevelBot bot({style});
    SwingCounter swings;
    int afterEnd = 0;
    for (int frame = 0; frame < 600 * 60 && afterEnd < 8 * 60; ++frame) {
      if (GameController::GameOver == 0) {
        bot.Drive(game.world, game.GetInput());
      } else {
        game.GetInput().ClearOverrides();
        ++afterEnd;
      }
      game.world.Frame(kStep);
      swings.Add(Brightness(ui.BuildDrawList(game.world), {1280, 720}), frame);
    }
    EXPECT_GT(afterEnd, 0) << "the level ended";
    // Two turns make one flash.
    EXPECT_LE(swings.most, 6) << (style == bot::BotStyle::Careful ? "careful" : "careless")
                              << ": turns of brightness in one second";
  }
}

}  // namespace
