// The consent flow: update, load, show while required, and every SDK error.
#include "ads/consent_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ads/ads_world.h"

namespace {

using engine::sdk::ConsentStatus;
using engine::sdk::FormError;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The SDK is declared before the world, so the world, whose services point at it, is destroyed
// first. The manager pointer is null until Begin has run.
struct Consent : ::testing::Test {
  test::LogCapture log;
  engine::sdk::ScriptableConsentSdk sdk;
  engine::World world;
  ConsentManager* manager = nullptr;

  // The answers and the service pointer are set before the component is created, because the first
  // frame starts the manager and that sends the update request.
  void Begin(ConsentStatus status, bool formAvailable) {
    sdk.status = status;
    sdk.formAvailable = formAvailable;
    world.GetServices().consent = &sdk;
    manager = &world.CreateObject("Consent").AddComponent<ConsentManager>();
    test::RunFrames(world, 1);
  }
};

// Availability decides whether a form is loaded, and the status decides whether it is shown. With
// NotRequired and an available form there is one load and no show; with Required and no form there
// is not even a load.
TEST_F(Consent, TheFormIsShownOnlyWhenAvailableAndRequired) {
  struct Case {
    ConsentStatus status;
    bool available;
    int loads, shown;
  };
  const Case cases[] = {
      {ConsentStatus::Required, true, 1, 1},  {ConsentStatus::NotRequired, true, 1, 0},
      {ConsentStatus::Obtained, true, 1, 0},  {ConsentStatus::Unknown, true, 1, 0},
      {ConsentStatus::Required, false, 0, 0},
  };
  for (const Case& each : cases) {
    engine::sdk::ScriptableConsentSdk fresh;
    fresh.status = each.status;
    fresh.formAvailable = each.available;
    engine::World w;
    w.GetServices().consent = &fresh;
    auto& consent = w.CreateObject("Consent").AddComponent<ConsentManager>();
    test::RunFrames(w, 1);
    ASSERT_EQ(fresh.updates.size(), 1u);
    EXPECT_FALSE(fresh.updates[0].TagForUnderAgeOfConsent);
    fresh.CompleteUpdate();
    // In the last case no load was requested, so this completes nothing and both counts stay 0.
    fresh.CompleteLoad();
    EXPECT_EQ(fresh.loadRequests, each.loads);
    EXPECT_EQ(fresh.formsShown, each.shown);
    EXPECT_EQ(consent.ConsentForm() != nullptr, each.loads == 1) << "a loaded form is kept";
  }
  EXPECT_THAT(log.lines, IsEmpty());
}

// The first load shows the form once, and each dismissal without a choice leads to another load
// and show: 2, 3, then 4 shows.
TEST_F(Consent, WhileConsentStaysRequiredTheFormReturnsAfterEachDismissal) {
  Begin(ConsentStatus::Required, true);
  sdk.CompleteUpdate();
  sdk.CompleteLoad();
  for (int dismissal = 1; dismissal <= 3; ++dismissal) {
    sdk.DismissForm();  // no choice: still required
    sdk.CompleteLoad();
    EXPECT_EQ(sdk.formsShown, dismissal + 1);
  }
  // This dismissal also changes the status, so a form loaded after it is not shown and the count
  // stays at 4.
  sdk.DismissForm(ConsentStatus::Obtained);
  sdk.CompleteLoad();
  EXPECT_EQ(sdk.formsShown, 4) << "once obtained it is seen no more";
  EXPECT_EQ(sdk.OpenForms(), 0u);
}

// One step fails per pass and the others succeed. The later SDK calls are made even when an
// earlier step failed, to prove that the flow has stopped: they must bring no form, no new load
// and no second error line.
TEST_F(Consent, EverySdkErrorEndsTheFlowWithOneErrorLine) {
  enum class Step { Update, Load, Show };
  for (Step failing : {Step::Update, Step::Load, Step::Show}) {
    engine::sdk::ScriptableConsentSdk fresh;
    fresh.status = ConsentStatus::Required;
    fresh.formAvailable = true;
    test::LogCapture lines;
    engine::World w;
    w.GetServices().consent = &fresh;
    w.CreateObject("Consent").AddComponent<ConsentManager>();
    test::RunFrames(w, 1);
    const FormError error{7, "consent service unreachable"};
    fresh.CompleteUpdate(failing == Step::Update ? std::optional(error) : std::nullopt);
    fresh.CompleteLoad(failing == Step::Load ? std::optional(error) : std::nullopt);
    // A show error arrives through the dismissal callback, so the form counts as shown once in
    // that pass. Consent is still Required then, yet unlike a plain dismissal the error asks for
    // no new load.
    fresh.DismissForm(std::nullopt, failing == Step::Show ? std::optional(error) : std::nullopt);
    EXPECT_EQ(fresh.formsShown, failing == Step::Show ? 1 : 0);
    EXPECT_EQ(fresh.PendingLoads(), 0u) << "nothing is retried";
    EXPECT_THAT(lines.Messages(engine::log::Level::Error), ElementsAre("consent service unreachable"));
  }
}

// The manager goes between its update request and the answer. The late answer must not start a
// load, although the form is available and required.
TEST_F(Consent, ACallbackAfterTheBehaviourIsGoneChangesNothing) {
  Begin(ConsentStatus::Required, true);
  world.Destroy(manager->GetObject());
  test::RunFrames(world, 1);
  sdk.CompleteUpdate();
  EXPECT_EQ(sdk.loadRequests, 0);
}

}  // namespace
