/*
 * Runs the consent form as a chain of SDK callbacks: Start refreshes the consent information, the
 * answer loads a form if one is available, and the loaded form shows while the status reads
 * Required. A dismissal loads another form, so the chain repeats until a load finds a different
 * status, no form or an error. Callbacks reach the component through a Ref and do nothing once it
 * is gone.
 */
#include "ads/consent_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

using engine::sdk::ConsentStatus;
using engine::sdk::FormError;

namespace {

// Ends the flow when there is an error: one line, no retry.
bool Failed(const std::optional<FormError>& error) {
  if (!error) return false;
  engine::log::Error("CONSENT", error->message);
  return true;
}

}  // namespace

engine::sdk::ConsentSdk* ConsentManager::Sdk() const { return GetWorld().GetServices().consent; }

void ConsentManager::Start() {
  engine::sdk::ConsentSdk* sdk = Sdk();
  if (!sdk) {
    engine::log::Info("CONSENT", "no consent SDK in this world: consent is not asked for");
    return;
  }
  engine::Ref<ConsentManager> self(this);
  sdk->Update(engine::sdk::ConsentRequestParameters{.TagForUnderAgeOfConsent = false},
              [self](std::optional<FormError> error) {
                if (ConsentManager* manager = self.Get()) manager->OnConsentInfoUpdated(std::move(error));
              });
}

void ConsentManager::OnConsentInfoUpdated(std::optional<FormError> error) {
  if (Failed(error)) return;
  engine::sdk::ConsentSdk* sdk = Sdk();
  if (sdk && sdk->IsConsentFormAvailable()) LoadConsentForm();
}

void ConsentManager::LoadConsentForm() {
  engine::sdk::ConsentSdk* sdk = Sdk();
  if (!sdk) return;
  engine::Ref<ConsentManager> self(this);
  sdk->LoadConsentForm(
      [self](std::shared_ptr<engine::sdk::ConsentForm> form, std::optional<FormError> error) {
        if (ConsentManager* manager = self.Get())
          manager->OnLoadConsentForm(std::move(form), std::move(error));
      });
}

void ConsentManager::OnLoadConsentForm(std::shared_ptr<engine::sdk::ConsentForm> form,
                                       std::optional<FormError> error) {
  // Failed comes first so that an error is logged even when the form is null too; a null form
  // without an error ends the flow silently.
  if (Failed(error) || !form) return;
  // The member shares ownership, so the form outlives this call while it is on screen.
  _consentForm = std::move(form);
  engine::sdk::ConsentSdk* sdk = Sdk();
  // This ends the loop after a dismissal: with any status but Required the new form stays loaded
  // and unshown.
  if (!sdk || sdk->GetConsentStatus() != ConsentStatus::Required) return;
  engine::Ref<ConsentManager> self(this);
  _consentForm->Show([self](std::optional<FormError> dismissError) {
    if (ConsentManager* manager = self.Get()) manager->OnConsentFormDismissed(std::move(dismissError));
  });
}

void ConsentManager::OnConsentFormDismissed(std::optional<FormError> error) {
  if (Failed(error)) return;
  LoadConsentForm();  // shows it again only while consent is still required
}
