#include "gameplay/auto_false.h"

// Start runs once per behaviour, so the call is scheduled at the first start only.
void AutoFalse::Start() {
  Invoke([this] { Delay(); }, DelayTimer, "AutoFalse.Delay");
}

void AutoFalse::Delay() {
  GetObject().SetActive(false);
  if (engine::Object* shown = next.Get()) shown->SetActive(true);
}
