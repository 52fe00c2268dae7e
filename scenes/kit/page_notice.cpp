/*
 * Shows a hidden text line for a few seconds whenever the application's count of failed opens
 * changes. AddPageNotice builds the panel and hands it to a PageNotice on the parent, whose Update
 * shows it and runs the countdown.
 */
#include "scenes/kit/page_notice.h"

#include "engine/platform/application.h"
#include "scenes/kit/widgets.h"

namespace scenes::kit {

void PageNotice::OnEnable() {
  application = GetWorld().GetServices().application;
  if (application) seen = application->FailedOpens();
  if (engine::Object* shown = notice.Get()) shown->SetActive(false);
}

void PageNotice::Update() {
  engine::Object* shown = notice.Get();
  if (!shown || !application) return;
  if (application->FailedOpens() != seen) {
    seen = application->FailedOpens();
    left = seconds;
    shown->SetActive(true);
    // Leaving here keeps this frame's deltaTime out of the countdown; another failure while the
    // line is up starts the full time again.
    return;
  }
  if (!shown->ActiveSelf()) return;
  left -= GetWorld().GetTime().deltaTime;
  if (left <= 0) shown->SetActive(false);
}

void AddPageNotice(engine::World& world, engine::Object& parent, const engine::UiRect& rect) {
  engine::Object& panel = AddPanel(world, "PageNotice", parent, rect, {0.05f, 0.06f, 0.1f, 0.92f}, 20);
  AddText(world, "Text", panel, engine::UiRect::Stretch(),
          "No web browser could be started to open the page.", 36, colours::kAlarm)
      .bold = false;
  panel.SetActive(false);
  parent.AddComponent<PageNotice>().notice = engine::Ref<engine::Object>(panel);
}

}  // namespace scenes::kit
