// menus/detail: the menus reach the ad and analytics service only through AdsManager::Instance;
// before the service has started (or once it is gone) a call is skipped.
#pragma once

#include "ads/ads_manager.h"

namespace menus::detail {

template <class Call>
void CallAds(Call&& call) {
  if (AdsManager* ads = AdsManager::Instance.Get()) call(*ads);
}

}  // namespace menus::detail
