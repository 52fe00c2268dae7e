// The local consent service: headless answers from its settings, the windowed form panel.
#include "engine/sdk/local_consent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "tests/support/local_sdks.h"

namespace {

using engine::sdk::ConsentChoice;
using engine::sdk::ConsentErrorAt;
using engine::sdk::ConsentForm;
using engine::sdk::ConsentStatus;
using engine::sdk::FormError;
using engine::sdk::LocalConsentSettings;

// Runs the consent flow a game runs (update, load when available, show when required) and notes
// each step.
struct Flow {
  // Fills in only the consent part of the SDK settings; the two before it keep their defaults.
  explicit Flow(const LocalConsentSettings& consent) : sdk(engine::sdk::LocalSdkSettings{{}, {}, consent}) {}

  engine::sdk::ConsentSdk& Consent() { return *sdk.runtime.GetWorld().GetServices().consent; }

  // Kicks off the chain Update, Load, Show. The callbacks capture this and run during later
  // frames, so the Flow has to stay in place for as long as frames are pumped.
  void Start() {
    Consent().Update({}, [this](std::optional<FormError> error) {
      if (error) return Note("update failed");
      Note("updated");
      // With no form available the chain ends here, which is why a Required status without a form
      // leaves just "updated" in the steps.
      if (Consent().IsConsentFormAvailable()) Load();
    });
  }
  // Calls itself again from Show's callback, so a dismissal loads the next form and checks the
  // status afresh. Obtained ends the chain after a second "loaded", while Required shows the new
  // form and goes round again.
  void Load() {
    Consent().LoadConsentForm([this](std::shared_ptr<ConsentForm> loaded, std::optional<FormError> error) {
      if (error) return Note("load failed");
      // Kept in a member so the form outlives this callback and a test can call Show on it later.
      form = loaded;
      Note("loaded");
      if (Consent().GetConsentStatus() != ConsentStatus::Required) return;
      Note("show");
      form->Show([this](std::optional<FormError> shown) {
        // A failed Show does not reload. The status is still Required at this point, so reloading
        // would repeat the failure without end.
        if (shown) return Note("show failed");
        Note("dismissed");
        Load();
      });
    });
  }
  void Note(const std::string& step) { steps.push_back(step); }

  test::LocalSdkRuntime sdk;
  std::vector<std::string> steps;
  std::shared_ptr<ConsentForm> form;
};

TEST(LocalConsent, HeadlessFlowsAnswerFromTheSettings) {
  struct Case {
    ConsentStatus status;
    bool form;
    ConsentErrorAt error;
    ConsentChoice choice;
    std::vector<std::string> steps;
    ConsentStatus after;
  };
  // Each row pairs the settings with the exact steps and final status. In the second row the
  // update gives "updated", the form "loaded", Required leads to "show", consent to "dismissed",
  // and the reload adds a last "loaded" because the status is now Obtained.
  const Case cases[] = {
      {ConsentStatus::NotRequired,
       true,
       ConsentErrorAt::None,
       ConsentChoice::Consent,
       {"updated", "loaded"},
       ConsentStatus::NotRequired},
      {ConsentStatus::Required,
       true,
       ConsentErrorAt::None,
       ConsentChoice::Consent,
       {"updated", "loaded", "show", "dismissed", "loaded"},
       ConsentStatus::Obtained},
      {ConsentStatus::Required,
       true,
       ConsentErrorAt::None,
       ConsentChoice::DoNotConsent,
       {"updated", "loaded", "show", "dismissed", "loaded"},
       ConsentStatus::Obtained},
      {ConsentStatus::Required,
       false,
       ConsentErrorAt::None,
       ConsentChoice::Consent,
       {"updated"},
       ConsentStatus::Required},
      {ConsentStatus::Required,
       true,
       ConsentErrorAt::Update,
       ConsentChoice::Consent,
       {"update failed"},
       ConsentStatus::Unknown},
      {ConsentStatus::Required,
       true,
       ConsentErrorAt::Load,
       ConsentChoice::Consent,
       {"updated", "load failed"},
       ConsentStatus::Required},
      {ConsentStatus::Required,
       true,
       ConsentErrorAt::Show,
       ConsentChoice::Consent,
       {"updated", "loaded", "show", "show failed"},
       ConsentStatus::Required},
  };
  for (const Case& c : cases) {
    LocalConsentSettings settings;
    settings.status = c.status;
    settings.formAvailable = c.form;
    settings.errorAt = c.error;
    settings.headlessChoice = c.choice;
    Flow flow(settings);
    // The configured status shows up only after a successful update, so before Start it reads
    // Unknown, and it stays so in the row where the update fails.
    EXPECT_EQ(flow.Consent().GetConsentStatus(), ConsentStatus::Unknown);
    flow.Start();
    EXPECT_TRUE(flow.steps.empty());  // never inside the call
    // Room for the longest chain, five steps. No row uses Dismiss, so each chain comes to an end
    // and extra frames add nothing.
    flow.sdk.Frames(10);
    EXPECT_EQ(flow.steps, c.steps);
    EXPECT_EQ(flow.Consent().GetConsentStatus(), c.after);
  }
}

TEST(LocalConsent, AHeadlessDismissalKeepsRequiredAndTheFormComesBack) {
  LocalConsentSettings settings;
  settings.status = ConsentStatus::Required;
  // Dismiss leaves the status Required, so the flow never settles and repeats load, show and
  // dismiss for as long as frames run.
  settings.headlessChoice = ConsentChoice::Dismiss;
  Flow flow(settings);
  flow.Start();
  flow.sdk.Frames(9);
  // A lower bound, because the exact number of rounds depends on how many frames each answer
  // takes. Two dismissals already prove that the form came back.
  EXPECT_GE(std::count(flow.steps.begin(), flow.steps.end(), "dismissed"), 2);
  EXPECT_EQ(flow.Consent().GetConsentStatus(), ConsentStatus::Required);
}

TEST(LocalConsent, AFormIsShownOnce) {
  LocalConsentSettings settings;
  settings.status = ConsentStatus::Required;
  Flow flow(settings);
  flow.Start();
  // Far enough for Load to have stored the form and shown it in the same callback. Running on
  // could replace it: a reload that finds the status no longer Required stores a form that nobody
  // has shown.
  flow.sdk.Frames(3);
  ASSERT_TRUE(flow.form);
  std::optional<FormError> again;
  // The second Show on the same object. Its error is delivered through the callback, so frames
  // have to run before it is read.
  flow.form->Show([&](std::optional<FormError> error) { again = error; });
  flow.sdk.Frames(2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->message, "This consent form has already been shown.");
}

// The windowed panel: the player's click decides.
TEST(LocalConsent, TheFormPanelsButtonsAnswerIt) {
  struct Case {
    const char* button;
    ConsentStatus after;
  };
  const Case cases[] = {
      {"Consent", ConsentStatus::Obtained},
      {"DoNotConsent", ConsentStatus::Obtained},
      {"Dismiss", ConsentStatus::Required},
  };
  for (const Case& c : cases) {
    LocalConsentSettings settings;
    settings.status = ConsentStatus::Required;
    // The form now waits for a click instead of answering by itself, so five frames still leave
    // the steps at "show".
    settings.interactive = true;
    Flow flow(settings);
    flow.Start();
    flow.sdk.Frames(5);
    EXPECT_EQ(flow.steps, (std::vector<std::string>{"updated", "loaded", "show"}));
    EXPECT_TRUE(flow.sdk.Consent().FormShowing());
    engine::World& world = flow.sdk.runtime.GetWorld();
    ASSERT_TRUE(engine::UiSystem::Click(world, std::string("SdkConsentForm/Shade/Form/") + c.button))
        << c.button;
    flow.sdk.Frames(3);
    EXPECT_EQ(flow.Consent().GetConsentStatus(), c.after) << c.button;
    // Only the fourth step is compared, because after Dismiss the reload appends further steps
    // behind it.
    EXPECT_EQ(flow.steps[3], "dismissed");
    // Obtained also loads another form, but Load stops before showing it, so the panel must be
    // gone from the world.
    if (c.after == ConsentStatus::Obtained) {
      EXPECT_FALSE(flow.sdk.Consent().FormShowing());
      EXPECT_FALSE(world.Find("SdkConsentForm"));
    } else {
      EXPECT_TRUE(flow.sdk.Consent().FormShowing());  // loaded and shown again
    }
  }
}

}  // namespace
