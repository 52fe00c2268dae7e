// Key=value lists into the local SDKs' settings: one table of keys per SDK.
#include "engine/sdk/local_settings.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

namespace engine::sdk {
namespace {

// One row of a key table. Being a template over the settings type, it lets the ads, analytics and
// consent tables share ParseList and the row builders below.
template <class Settings>
struct Key {
  // A view, not a copy: the text must outlive the table, which the string literals used below do.
  std::string_view name;
  // Returns "" or what the value should have been ("a number from 0 to 1").
  std::function<std::string(std::string_view value, Settings& into)> apply;
};

std::string Quoted(std::string_view text);

// Builds the message for a refused value: key "latency" with value "900" gives "latency wants a
// number from 0 to 600, not '900'".
std::string Wants(std::string_view key, std::string_view what, std::string_view value) {
  return std::string(key).append(" wants ").append(what).append(", not ").append(Quoted(value));
}

// Accepts the text only when all of it is one number within low..high, both ends included. "0.5s"
// fails because parsing stops before the "s", and empty text fails because there is no number to
// read. `out` is written on success only.
bool ParseNumber(std::string_view text, double low, double high, double& out) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // std::from_chars also reads "nan" and "inf". NaN compares false against both bounds, so the
  // range test alone would let it through; the isfinite test is what refuses it.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < low ||
      value > high)
    return false;
  out = value;
  return true;
}

// Builds a row for a double. `field` finds the member in whichever settings object is being
// filled, so one table built once serves every call.
template <class Settings>
Key<Settings> Number(std::string_view name, double low, double high,
                     std::function<double&(Settings&)> field) {
  return {name, [name, low, high, field](std::string_view value, Settings& into) {
            double parsed = 0;
            // The comma expression stores the number first and then yields the empty string that
            // means success; a refused value leaves the field as it was.
            if (ParseNumber(value, low, high, parsed)) return (field(into) = parsed, std::string());
            return Wants(name,
                         "a number from " + std::to_string(static_cast<long long>(low)) + " to " +
                             std::to_string(static_cast<long long>(high)),
                         value);
          }};
}

// Builds a row for a bool. The spellings are compared exactly, so "ON" or "True" is refused, and
// the message names just the short forms 1 and 0.
template <class Settings>
Key<Settings> Switch(std::string_view name, std::function<bool&(Settings&)> field) {
  return {name, [name, field](std::string_view value, Settings& into) {
            if (value == "1" || value == "on" || value == "true") return (field(into) = true, std::string());
            if (value == "0" || value == "off" || value == "false")
              return (field(into) = false, std::string());
            return Wants(name, "1 or 0", value);
          }};
}

// A key whose value is one of a few words.
template <class Settings, class Value>
Key<Settings> Choice(std::string_view name, std::vector<std::pair<std::string_view, Value>> words,
                     std::function<Value&(Settings&)> field) {
  // The word list is captured by value because the row outlives the call that built it.
  return {name, [name, words, field](std::string_view value, Settings& into) {
            std::string listed;
            for (const auto& [word, meaning] : words) {
              // The first matching word ends the loop, so `listed` is complete only when nothing
              // matched, which is the one case that uses it. For "order=x" the message reads
              // "order wants one of reward-first, close-first, no-reward, not 'x'".
              if (word == value) return (field(into) = meaning, std::string());
              listed += (listed.empty() ? "" : ", ") + std::string(word);
            }
            return Wants(name, "one of " + listed, value);
          }};
}

// 'text', built by appending (GCC 12 sees a false overlap in "'" + std::string(...)).
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.append(1, '\'').append(text).append(1, '\'');
  return quoted;
}

// Applies the pairs from left to right and stops at the first error, so pairs before the bad one
// have already been written. The result is that error's text, or "" when the whole list was
// applied.
template <class Settings>
std::string ParseList(std::string_view list, const std::vector<Key<Settings>>& keys, Settings& into) {
  std::size_t start = 0;
  // With "seed=7" (size 6) no comma is found, so `comma` becomes 6 and `start` 7, which ends the
  // loop. An empty list, or one ending in a comma, gets a pass with start equal to size; that
  // yields an empty pair, which is skipped.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view pair = list.substr(start, comma - start);
    start = comma + 1;
    if (pair.empty()) continue;
    // Only the first '=' splits the pair, so "reward-type=a=b" gives the value "a=b". A value
    // can't contain a comma, because the list was already cut there.
    const std::size_t equals = pair.find('=');
    if (equals == std::string_view::npos) return Quoted(pair).append(" is not key=value");
    const std::string_view key = pair.substr(0, equals);
    const std::string_view value = pair.substr(equals + 1);
    const Key<Settings>* found = nullptr;
    std::string names;
    // The loop runs through the whole table even after a match, since it also collects the names
    // for the unknown-key message. Their order there is the table's order.
    for (const Key<Settings>& candidate : keys) {
      if (candidate.name == key) found = &candidate;
      names += (names.empty() ? "" : ", ") + std::string(candidate.name);
    }
    if (!found) return std::string("unknown key ").append(Quoted(key)).append("; keys: ").append(names);
    if (std::string error = found->apply(value, into); !error.empty()) return error;
  }
  return "";
}

using Ads = LocalAdsSettings;

// Builds a row for one format's fill rate. The format's numeric value is the index into fillRate,
// so the array needs a slot for each format passed here.
Key<Ads> FillOf(std::string_view name, AdFormat format) {
  return Number<Ads>(name, 0, 1,
                     [format](Ads& s) -> double& { return s.fillRate[static_cast<std::size_t>(format)]; });
}

// The table is built on the first call and kept for the rest of the program, so the returned
// reference stays valid.
const std::vector<Key<Ads>>& AdsKeys() {
  static const std::vector<Key<Ads>> keys = {
      {"fill",
       [](std::string_view value, Ads& into) {
         double rate = 0;
         if (!ParseNumber(value, 0, 1, rate)) return Wants("fill", "a number from 0 to 1", value);
         // Overwrites the rate of every format, which makes order matter: "fill=0,fill-rewarded=1"
         // leaves rewarded ads filling, while "fill-rewarded=1,fill=0" leaves none.
         into.fillRate.fill(rate);
         return std::string();
       }},
      FillOf("fill-banner", AdFormat::Banner),
      FillOf("fill-interstitial", AdFormat::Interstitial),
      FillOf("fill-rewarded", AdFormat::Rewarded),
      FillOf("fill-rewarded-interstitial", AdFormat::RewardedInterstitial),
      FillOf("fill-app-open", AdFormat::AppOpen),
      Number<Ads>("latency", 0, 600, [](Ads& s) -> double& { return s.loadLatency; }),
      Number<Ads>("show-fail", 0, 1, [](Ads& s) -> double& { return s.showFailRate; }),
      Number<Ads>("reward", 0, 1e9, [](Ads& s) -> double& { return s.rewardAmount; }),
      {"reward-type",
       [](std::string_view value, Ads& into) {
         // "reward-type=" is a well-formed pair with an empty value, so ParseList lets it through
         // and it has to be refused here.
         if (value.empty()) return Wants("reward-type", "a word", value);
         into.rewardType = std::string(value);
         return std::string();
       }},
      Number<Ads>("length", 0, 600, [](Ads& s) -> double& { return s.adLength; }),
      Choice<Ads, RewardOrder>("order",
                               {{"reward-first", RewardOrder::RewardThenClose},
                                {"close-first", RewardOrder::CloseThenReward},
                                {"no-reward", RewardOrder::NoReward}},
                               [](Ads& s) -> RewardOrder& { return s.rewardOrder; }),
      Switch<Ads>("pause", [](Ads& s) -> bool& { return s.pauseApplication; }),
      {"seed",
       [](std::string_view value, Ads& into) {
         // Read as an integer rather than through ParseNumber, because a double can't hold every
         // 64-bit value exactly. Parsing into an unsigned type also refuses "-1", and "1.5" fails
         // because the parse stops at the dot.
         std::uint64_t seed = 0;
         const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
         if (error != std::errc() || end != value.data() + value.size() || value.empty())
           return Wants("seed", "a whole number from 0", value);
         into.seed = seed;
         return std::string();
       }},
  };
  return keys;
}

using Analytics = LocalAnalyticsSettings;

const std::vector<Key<Analytics>>& AnalyticsKeys() {
  static const std::vector<Key<Analytics>> keys = {
      {"status",
       [](std::string_view value, Analytics& into) {
         double code = 0;
         // ParseNumber accepts fractions, so 2.5 passes the range test and is refused by the floor
         // comparison; "3.0" is accepted as 3.
         if (!ParseNumber(value, 0, 7, code) || code != std::floor(code))
           return Wants("status", "a status code from 0 (available) to 7", value);
         // The number becomes the enumerator with that value, so what a status code means on the
         // command line depends on the numbering of DependencyStatus.
         into.status = static_cast<DependencyStatus>(static_cast<int>(code));
         return std::string();
       }},
      Number<Analytics>("delay", 0, 600, [](Analytics& s) -> double& { return s.checkDelay; }),
      Switch<Analytics>("throw", [](Analytics& s) -> bool& { return s.logEventThrows; }),
  };
  return keys;
}

using Consent = LocalConsentSettings;

// The words here are the command line's own spelling: "decline" stands for DoNotConsent.
// LocalConsentSettings::interactive has no key, so a list never changes it.
const std::vector<Key<Consent>>& ConsentKeys() {
  static const std::vector<Key<Consent>> keys = {
      Choice<Consent, ConsentStatus>("status",
                                     {{"unknown", ConsentStatus::Unknown},
                                      {"not-required", ConsentStatus::NotRequired},
                                      {"required", ConsentStatus::Required},
                                      {"obtained", ConsentStatus::Obtained}},
                                     [](Consent& s) -> ConsentStatus& { return s.status; }),
      Switch<Consent>("form", [](Consent& s) -> bool& { return s.formAvailable; }),
      Choice<Consent, ConsentErrorAt>("error",
                                      {{"none", ConsentErrorAt::None},
                                       {"update", ConsentErrorAt::Update},
                                       {"load", ConsentErrorAt::Load},
                                       {"show", ConsentErrorAt::Show}},
                                      [](Consent& s) -> ConsentErrorAt& { return s.errorAt; }),
      Choice<Consent, ConsentChoice>("choice",
                                     {{"consent", ConsentChoice::Consent},
                                      {"decline", ConsentChoice::DoNotConsent},
                                      {"dismiss", ConsentChoice::Dismiss}},
                                     [](Consent& s) -> ConsentChoice& { return s.headlessChoice; }),
  };
  return keys;
}

}  // namespace

// Keys the list doesn't name keep the values `into` came with, so defaults, or an earlier call's
// results, show through.
std::string ParseAdsSettings(std::string_view list, LocalAdsSettings& into) {
  return ParseList(list, AdsKeys(), into);
}
std::string ParseAnalyticsSettings(std::string_view list, LocalAnalyticsSettings& into) {
  return ParseList(list, AnalyticsKeys(), into);
}
std::string ParseConsentSettings(std::string_view list, LocalConsentSettings& into) {
  return ParseList(list, ConsentKeys(), into);
}

// Written by hand, not generated from the key tables. A change to a key, its range, its words or a
// default in the settings structs has to be repeated here.
std::string SettingsHelp() {
  return "  --ads K=V,...        the local ad network:\n"
         "                         fill=R (every format), fill-banner=R, fill-interstitial=R,\n"
         "                         fill-rewarded=R, fill-rewarded-interstitial=R, fill-app-open=R\n"
         "                         (share of loads that fill, 0..1, default 1), latency=S (load time,\n"
         "                         default 0.5), show-fail=R (share of shows that fail, default 0),\n"
         "                         reward=N, reward-type=WORD (what a rewarded ad reports, default\n"
         "                         10 coins), length=S (ad length, default 5), order=reward-first|\n"
         "                         close-first|no-reward (reward and closed callbacks), pause=1|0\n"
         "                         (a full-screen ad pauses the game, default 1), seed=N (default 1)\n"
         "  --analytics K=V,...  the local analytics service: status=N (what the dependency check\n"
         "                         reports, 0 available .. 7, default 0), delay=S (default 0.2),\n"
         "                         throw=1|0 (every log-event throws, default 0)\n"
         "  --consent K=V,...    the local consent service: status=unknown|not-required|required|\n"
         "                         obtained (default not-required), form=1|0 (a form is available,\n"
         "                         default 1), error=none|update|load|show, choice=consent|decline|\n"
         "                         dismiss (the headless player's answer, default consent)\n";
}

}  // namespace engine::sdk
