// engine/sdk/local_settings: the three local SDKs' settings as one bundle, read from key=value
// lists ("fill=0.5,latency=2,seed=7"), as the command line passes them.
//
// Contract
// - A list is comma-separated key=value pairs; an empty list changes nothing; a later pair wins.
// - Parse* returns "" or a message naming the bad key or value ("unknown key 'fil'; keys: ...",
//   "fill wants a number from 0 to 1, not 'lots'"); on error `into` may be partly changed.
// - The keys, their values and their defaults are listed by SettingsHelp (the --help text).
#pragma once

#include <string>
#include <string_view>

#include "engine/sdk/local_ads.h"
#include "engine/sdk/local_analytics.h"
#include "engine/sdk/local_consent.h"

namespace engine::sdk {

struct LocalSdkSettings {
  LocalAdsSettings ads;
  LocalAnalyticsSettings analytics;
  LocalConsentSettings consent;
};

std::string ParseAdsSettings(std::string_view list, LocalAdsSettings& into);
std::string ParseAnalyticsSettings(std::string_view list, LocalAnalyticsSettings& into);
std::string ParseConsentSettings(std::string_view list, LocalConsentSettings& into);

// Lines for the --help text, each starting with two blanks.
std::string SettingsHelp();

}  // namespace engine::sdk
