// engine/sdk/local_consent: the local consent service, a ConsentSdk that answers from its
// settings and, windowed, asks the player with a form panel of its own.
//
// Contract
// - Every callback runs in the events stage of a later frame (the world's unscaled time), never
//   inside the call that asked for it.
// - Update: fails with `errorAt == Update`; otherwise the status becomes `status` and the form is
//   available when `formAvailable`. Before the first successful update the status is Unknown and
//   no form is available.
// - LoadConsentForm: fails with `errorAt == Load`, or when no form is available; otherwise hands
//   a new form.
// - ConsentForm::Show: fails with `errorAt == Show`, for a form shown before, or while another
//   form is up. Otherwise the form covers the screen until answered. Windowed (`interactive`) it
//   is a panel with "Consent", "Do not consent" and a dismiss button; headless the player's
//   answer is `headlessChoice`. Both choices end as Obtained; dismissing keeps the status.
//   The callback then runs with no error.
// - The panel (root "SdkConsentForm", kept across scenes) lies over the game's canvases and
//   under the ads.
// - Lifetime: per world; forms may outlive the service (their Show then does nothing). Main
//   thread only.
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/sdk/consent_sdk.h"

namespace engine::sdk {

enum class ConsentChoice { Consent, DoNotConsent, Dismiss };
enum class ConsentErrorAt { None, Update, Load, Show };

struct LocalConsentSettings {
  ConsentStatus status = ConsentStatus::NotRequired;  // what an update finds
  bool formAvailable = true;
  ConsentErrorAt errorAt = ConsentErrorAt::None;
  ConsentChoice headlessChoice = ConsentChoice::Consent;
  bool interactive = false;  // windowed: the player answers the panel
};

namespace detail {
struct ConsentState;
class ConsentOverlay;
}  // namespace detail

class LocalConsent final : public System, public ConsentSdk {
 public:
  LocalConsent(World& world, LocalConsentSettings settings);
  ~LocalConsent() override;
  LocalConsent(const LocalConsent&) = delete;
  LocalConsent& operator=(const LocalConsent&) = delete;

  void Update(const ConsentRequestParameters& parameters,
              std::function<void(std::optional<FormError>)> onUpdated) override;
  bool IsConsentFormAvailable() const override;
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>
                           onLoaded) override;
  ConsentStatus GetConsentStatus() const override;

  void RunStage(Stage stage, World& world) override;

  const LocalConsentSettings& Settings() const;
  bool FormShowing() const;
  // What the form's buttons do; false when no form is up.
  bool Answer(ConsentChoice choice);

 private:
  std::shared_ptr<detail::ConsentState> state;
  std::unique_ptr<detail::ConsentOverlay> overlay;
};

// "unknown", "not-required", "required", "obtained".
std::string_view ConsentStatusName(ConsentStatus status);

}  // namespace engine::sdk
