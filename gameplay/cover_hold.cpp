/*
 * Each behaviour's `holding` flag pairs one BeginTimeHold with one EndTimeHold, so a repeated
 * enable, disable or pause report cannot unbalance the world's holds.
 */
#include "gameplay/cover_hold.h"

#include "engine/core/world.h"
#include "engine/platform/application.h"

void CoverHold::OnEnable() {
  upFor = 0;
  if (!holding) GetWorld().BeginTimeHold();
  holding = true;
}

void CoverHold::OnDisable() {
  if (holding) GetWorld().EndTimeHold();
  holding = false;
}

void CoverHold::Update() {
  if (closeAfter <= 0) return;
  upFor += GetWorld().GetTime().unheldDeltaTime;
  // With closeAfter at 2 and steps of 0.5, the fourth update reaches 2 and closes.
  if (upFor >= closeAfter) Close();
}

void CoverHold::Close() {
  GetObject().SetActive(false);
  if (engine::Object* shown = next.Get()) shown->SetActive(true);
}

void BackgroundHold::Hold(bool on) {
  // When OnEnable has already taken the hold, a following pause report of true ends here.
  if (on == holding) return;
  holding = on;
  if (on) {
    GetWorld().BeginTimeHold();
  } else {
    GetWorld().EndTimeHold();
  }
}

void BackgroundHold::OnEnable() {
  const engine::Application* application = GetWorld().GetServices().application;
  if (application && application->Paused()) Hold(true);
}

void BackgroundHold::OnDisable() { Hold(false); }

void BackgroundHold::OnApplicationPause(bool paused) { Hold(paused); }
