// scenes/kit/ad_service: the ad service object (AdsManager with the SDK's test units, and the
// consent flow, ConsentManager, beside it) that the first scene of a run carries.
//
// Every scene calls BuildAdService, so that a scene started on its own (--scene) has its ads and
// analytics events. It builds the object only while no service is live: the first scene's service
// stays across scene changes, so the SDKs start, the analytics check runs and consent is asked once
// a run. Build it as the scene's first root, so it starts before anything that logs an event.
#pragma once

#include "engine/core/world.h"

namespace scenes::kit {

void BuildAdService(engine::World& world);

}  // namespace scenes::kit
