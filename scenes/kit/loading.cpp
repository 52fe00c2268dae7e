/*
 * Builds an opaque full-screen panel with a title, a caption and a gold bar, and drives that bar
 * from scaled frame time. The builder hands the fill image to a LoadingProgress on the screen
 * object. Each enable resets its count, and each update adds the frame's time and writes the new
 * fraction.
 */
#include "scenes/kit/loading.h"

#include <algorithm>

#include "scenes/kit/widgets.h"

namespace scenes::kit {

void LoadingProgress::OnEnable() {
  elapsed = 0;
  if (auto* fill = bar.Get()) fill->SetFill(0);
}

void LoadingProgress::Update() {
  elapsed += GetWorld().GetTime().scaledDeltaTime;
  // With seconds at 3, an elapsed 1.5 gives 0.5 and 3.2 is capped at 1. A duration of zero or less
  // shows a full bar and skips the division.
  if (auto* fill = bar.Get()) fill->SetFill(seconds > 0 ? std::min(elapsed / seconds, 1.0f) : 1.0f);
}

engine::Object& AddLoadingScreen(engine::World& world, const char* name, engine::Object& parent, bool shown) {
  using engine::UiRect;
  engine::Object& screen = AddPanel(world, name, parent, UiRect::Stretch(), {0.03f, 0.05f, 0.09f, 1},
                                    0);  // opaque: nothing behind is drawn
  // AddPanel turns this off, so it has to be set after that call.
  screen.GetComponent<engine::Panel>()->blocksPointer = true;
  AddText(world, "Title", screen, UiRect::Fixed({0.5f, 0.5f}, {0, -160}, {1400, 200}), "STOMPTOWN", 150,
          colours::kGold);
  AddText(world, "Caption", screen, UiRect::Fixed({0.5f, 0.5f}, {0, 60}, {1000, 90}), "LOADING...", 64);
  engine::Object& track =
      AddPanel(world, "Bar", screen, UiRect::Fixed({0.5f, 0.5f}, {0, 170}, {900, 36}), {1, 1, 1, 0.15f}, 18);
  auto& fill =
      Widget(world, "Fill", track, UiRect::Stretch({0, 0}, {1, 1}, 4)).AddComponent<engine::FillImage>();
  fill.color = colours::kGold;
  fill.SetFill(0);
  screen.AddComponent<LoadingProgress>().bar = engine::Ref<engine::FillImage>(fill);
  screen.SetActive(shown);
  return screen;
}

}  // namespace scenes::kit
