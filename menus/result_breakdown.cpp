/*
 * Counts three reward parts up to their totals, row after row: Start copies the scores once,
 * Update adds up time, and Show works out each label from that time alone.
 */
#include "menus/result_breakdown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "menus/game_over.h"
#include "state/progress.h"

void ResultBreakdown::Start() {
  totals = {state::CrossScene::currentScore, state::CrossScene::propsScore, GameOver::kFixedReward};
  Show();
}

void ResultBreakdown::Update() {
  elapsed += GetWorld().GetTime().scaledDeltaTime;
  Show();
}

void ResultBreakdown::Show() {
  for (std::size_t row = 0; row < values.size(); ++row) {
    engine::TextLabel* label = values[row].Get();
    if (!label) continue;
    // At 1.05 seconds, 1.05 / 0.7 is 1.5: row 0 is held at 1, row 1 stands at 0.5 and row 2 at 0.
    // Easing turns 0.5 into 0.75, so a total of 200 shows 150.
    const double share = std::clamp(elapsed / kCountSeconds - static_cast<double>(row), 0.0, 1.0);
    // Eased out, so each count slows as it lands on its total.
    const double eased = 1 - (1 - share) * (1 - share);
    const auto shown = static_cast<int>(std::lround(eased * static_cast<double>(totals[row])));
    std::string text = std::to_string(shown);
    if (label->text != text) label->text = std::move(text);
  }
}
