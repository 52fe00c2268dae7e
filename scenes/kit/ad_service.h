// scenes/kit/ad_service: the ad service object (AdsManager with the SDK's test units, and the
// consent flow, ConsentManager, beside it) that the first scene of a run carries.
//
// The service stays across scene changes. A scene entered later builds a copy, which runs its
// start sequence and removes itself, leaving the first service in place, so consent is asked once
// a run and a scene started on its own (--scene) still has its ads and analytics events.
// Build it as the scene's first root, so it starts before anything that logs an event.
#pragma once

#include "engine/core/world.h"

namespace scenes::kit {

void BuildAdService(engine::World& world);

}  // namespace scenes::kit
