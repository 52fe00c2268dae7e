// A world for the menu screens: a memory preference store, an application whose web-page opener
// records, the quality levels, a clock the test sets, and the real ad service over scriptable
// SDKs, kept across scenes. "MainMenu", "GamePlay" and "GameOver" are registered as empty scenes
// that count their builds (onBuild adds to them); a test builds its screen with Build(), inside one
// build scope, so every field is set before the screen wakes.
//
//   test::MenuWorld menu;
//   auto& screen = menu.Build([&](engine::World& w) { ... return std::ref(component); });
//   test::RunFrames(menu.world, 1);   // starts
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/clock/clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/prefs/prefs.h"
#include "engine/quality/quality.h"
#include "engine/ui/ui.h"
#include "state/coins.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"

namespace test {

struct MenuOptions {
  bool ads = true;  // install the ad service (started in the first frame)
};

class MenuWorld {
 public:
  // The services outlive the world (declared first).
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::Application application;
  std::vector<std::string> openedPages;
  engine::QualitySettings quality;
  engine::ManualClock clock{engine::MakeLocalTime(2026, 12, 23, 12, 0, 0)};
  ScriptedSdks sdks;
  engine::World world;
  engine::Ref<AdsManager> ads;
  std::map<std::string, int> builds;
  // Runs at the end of every build of a registered scene, with the scene's name.
  std::function<void(engine::World&, const std::string&)> onBuild;

  explicit MenuWorld(MenuOptions options = {}) {
    state::BeginRun();
    AdsManager::Instance.Reset();
    world.GetServices().game = &game;
    application.SetOpener([this](const std::string& address) {
      openedPages.push_back(address);
      return true;
    });
    world.GetServices().application = &application;
    world.GetServices().quality = &quality;
    world.GetServices().clock = &clock;
    sdks.ProvideTo(world);
    if (options.ads) ads = engine::Ref<AdsManager>(InstallAdsManager(world));
    for (const char* name : {"MainMenu", "GamePlay", "GameOver"}) {
      world.RegisterScene(name, [this, name](engine::World& w) {
        ++builds[name];
        w.CreateObject(std::string(name) + "Screen");
        if (onBuild) onBuild(w, name);
      });
    }
  }

  // Runs `make` inside one build scope; its objects wake when it returns.
  template <class Make>
  decltype(auto) Build(Make make) {
    engine::World::BuildScope scope(world);
    return make(world);
  }

  bool InScene(const std::string& name) const { return world.ActiveSceneName() == name; }
  std::vector<std::string> Events() const { return sdks.analytics.Events(); }

  // Objects and widgets, for fixture scenes.
  static engine::Ref<engine::Object> Make(engine::World& w, std::string name,
                                          engine::Object* parent = nullptr, bool active = true) {
    engine::Object& object = w.CreateObject(std::move(name), parent);
    object.SetActive(active);
    return engine::Ref<engine::Object>(object);
  }
  static engine::Ref<engine::TextLabel> Label(engine::World& w, std::string name,
                                              engine::Object* parent = nullptr) {
    return engine::Ref<engine::TextLabel>(
        Make(w, std::move(name), parent)->AddComponent<engine::TextLabel>());
  }
  // A button with `children` child objects, all active.
  static engine::Ref<engine::Button> MakeButton(engine::World& w, std::string name,
                                                engine::Object* parent = nullptr, int children = 0) {
    engine::Ref<engine::Object> object = Make(w, name, parent);
    for (int i = 0; i < children; ++i) Make(w, name + "/child" + std::to_string(i), object.Get());
    return engine::Ref<engine::Button>(object->AddComponent<engine::Button>());
  }
};

inline bool Active(const engine::Ref<engine::Object>& object) { return object && object->ActiveSelf(); }
inline bool Active(const engine::Ref<engine::Button>& button) {
  return button && button->GetObject().ActiveSelf();
}
inline std::string Text(const engine::Ref<engine::TextLabel>& label) {
  return label ? label->text : "<gone>";
}

}  // namespace test
