#include "scenes/kit/notice_panel.h"

#include "engine/ui/ui.h"
#include "scenes/kit/widgets.h"

namespace scenes::kit {
namespace {

// Above the ad overlays (engine/sdk's highest is 1'000'001); among notices, the later root is on top.
constexpr int kNoticeSortOrder = 2'000'000;
constexpr engine::UiColor kCard{0.06f, 0.09f, 0.16f, 1};     // the splash panels' colour, opaque
constexpr engine::UiColor kDim{0.02f, 0.03f, 0.06f, 0.65f};  // the screen beneath stays in sight

}  // namespace

engine::Object& ShowNotice(engine::World& world, std::string title, std::string text) {
  engine::World::BuildScope scope(world);
  engine::Object& root = world.CreateObject(kNoticeObject);
  world.KeepAcrossScenes(root);
  root.AddComponent<engine::Canvas>().sortOrder = kNoticeSortOrder;
  engine::Object& shade = AddPanel(world, "Shade", root, engine::UiRect::Stretch(), kDim, 0);
  shade.GetComponent<engine::Panel>()->blocksPointer = true;
  // A gold rim, so the card stands apart from a screen's own panel beneath it.
  engine::Object& card = AddPanel(
      world, "Card", root, engine::UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {1200, 620}), colours::kGold, 32);
  AddPanel(world, "Face", card, engine::UiRect::Stretch({0, 0}, {1, 1}, 6), kCard, 28);
  AddText(world, "Title", card, engine::UiRect::Fixed({0.5f, 0}, {0, 50}, {1040, 100}), std::move(title), 72,
          colours::kGold);
  AddText(world, "Text", card, engine::UiRect::Fixed({0.5f, 0}, {0, 180}, {1080, 250}), std::move(text), 36)
      .verticalAlign = engine::TextVAlign::Top;
  engine::Button& ok = AddButton(world, "OK", card, engine::UiRect::Fixed({0.5f, 1}, {0, -50}, {640, 110}),
                                 colours::kGo, "OK", 56);
  ok.AddListener([&world, notice = engine::Ref<engine::Object>(root)] {
    if (engine::Object* shown = notice.Get()) {
      shown->SetActive(false);
      world.Destroy(*shown);
    }
  });
  return root;
}

}  // namespace scenes::kit
