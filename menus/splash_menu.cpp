/*
 * Moves the splash scene along with two timed routines. Start launches delayloading, which swaps
 * the loading object for the policy panel; Loadscene shows the loading object again and launches
 * delayscene, which loads kNextScene after the same wait.
 */
#include "menus/splash_menu.h"

#include "ads/ads_manager.h"
#include "engine/core/world.h"
#include "menus/detail/app_services.h"
#include "menus/detail/scene_refs.h"

void SplashMenu::Start() { StartRoutine(delayloading()); }

engine::Routine SplashMenu::delayloading() {
  co_await engine::Wait(menus::detail::kLoadingSeconds);
  menus::detail::SetActive(Loading, false);
  menus::detail::SetActive(PolicyPanel, true);
}

void SplashMenu::Loadscene() {
  menus::detail::SetActive(Loading, true);
  StartRoutine(delayscene());
  WithAds([](AdsManager& ads) { ads.ShowOpenAppNew(); });
}

engine::Routine SplashMenu::delayscene() {
  co_await engine::Wait(menus::detail::kLoadingSeconds);
  GetWorld().LoadScene(kNextScene);
}

void SplashMenu::Link(const std::string& Ref) { menus::detail::OpenPage(GetWorld(), Ref); }
