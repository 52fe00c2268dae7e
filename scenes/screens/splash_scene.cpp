// The splash: the ad service first (it must start before anything calls it), then the screen.
#include "menus/splash_menu.h"
#include "scenes/button_hotkey.h"
#include "scenes/kit/ad_service.h"
#include "scenes/kit/loading.h"
#include "scenes/kit/page_notice.h"
#include "scenes/kit/widgets.h"
#include "scenes/screens/screens.h"

namespace scenes {
namespace {

using engine::UiRect;

// Builds the panel hidden and returns it for the caller to keep in `PolicyPanel`. `splash` must
// exist already, since both buttons bind to it.
engine::Object& BuildPolicyPanel(engine::World& world, engine::Object& canvas, SplashMenu& splash) {
  engine::Object& panel =
      kit::AddPanel(world, "PolicyPanel", canvas, UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {1200, 760}),
                    {0.06f, 0.09f, 0.16f, 0.95f}, 28);
  panel.GetComponent<engine::Panel>()->blocksPointer = true;
  kit::AddText(world, "Title", panel, UiRect::Fixed({0.5f, 0}, {0, 60}, {1000, 110}), "YOUR PRIVACY", 80,
               kit::colours::kGold);
  kit::AddText(world, "Body", panel, UiRect::Fixed({0.5f, 0.5f}, {0, -70}, {1040, 220}),
               "Stomptown shows ads and counts which menus and levels are played, to keep the game free. "
               "Read how in our privacy policy.",
               40);
  // Both buttons are placed from the bottom edge, where a negative y goes up: Continue takes 60 to
  // 170 and this one 200 to 300, which leaves a gap of 30.
  kit::AddButton(world, "PrivacyPolicy", panel, UiRect::Fixed({0.5f, 1}, {0, -200}, {640, 100}),
                 kit::colours::kButton, "PRIVACY POLICY", 44)
      .Bind(splash, &SplashMenu::Link, std::string(kPrivacyPolicyAddress));
  kit::AddButton(world, "Continue", panel, UiRect::Fixed({0.5f, 1}, {0, -60}, {640, 110}), kit::colours::kGo,
                 "CONTINUE", 56)
      .Bind(splash, &SplashMenu::Loadscene);
  // Hidden at first because the loading screen comes before it.
  panel.SetActive(false);
  return panel;
}

}  // namespace

void BuildSplash(engine::World& world) {
  kit::BuildAdService(world);
  engine::Object& canvas = world.CreateObject("Splash");
  canvas.AddComponent<engine::Canvas>();
  // Created first so that it lies behind its later siblings; added after them, this opaque panel
  // would cover them.
  kit::AddPanel(world, "Backdrop", canvas, UiRect::Stretch(), {0.09f, 0.16f, 0.28f, 1}, 0);
  // Added before the policy panel, whose buttons need it as their target; its own references are
  // filled in afterwards, as each object is made.
  auto& splash = canvas.AddComponent<SplashMenu>();
  splash.PolicyPanel = engine::Ref<engine::Object>(BuildPolicyPanel(world, canvas, splash));
  kit::AddPageNotice(world, canvas, UiRect::Fixed({0.5f, 1}, {0, -40}, {1200, 100}));
  splash.Loading = engine::Ref<engine::Object>(kit::AddLoadingScreen(world, "Loading", canvas, true));
  canvas.AddComponent<FocusKeys>();
}

}  // namespace scenes
