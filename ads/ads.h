// ads: the ad and analytics service and the behaviours that decide where ads appear.
//
// Contract
// - AdsManager (ads_manager.h) is the one service; everything else reaches it through
//   AdsManager::Instance and skips the call while there is none.
// - The SDKs are world services (engine/sdk); ads/ never includes a platform or menu header. Coins
//   change only through state/coins.h, whose listeners bring any shown total up to date.
// - All on the main thread, except the analytics check's continuation (an atomic status).
#pragma once

#include "ads/ads_manager.h"
#include "ads/ads_strategy.h"
#include "ads/consent_manager.h"
#include "ads/placement.h"
