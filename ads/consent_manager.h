// ads/consent_manager: asks the player for consent to advertising through the consent SDK.
//
// On start it updates the consent information (not tagged under the age of consent); when a form
// is available it loads it, and while the status is Required it shows it, loading and showing it
// again after each dismissal until the status changes. Every SDK error ends the flow with one
// error line ("CONSENT: ..."); nothing is retried. Ads do not wait for any of this.
// The SDK is the world service engine::sdk::ConsentSdk; without it the flow logs once and ends.
// Callbacks that arrive after this behaviour is gone change nothing.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/sdk/consent_sdk.h"

class ConsentManager : public engine::Behaviour {
 public:
  void OnConsentInfoUpdated(std::optional<engine::sdk::FormError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<engine::sdk::ConsentForm> form,
                         std::optional<engine::sdk::FormError> error);
  void OnConsentFormDismissed(std::optional<engine::sdk::FormError> error);

  // The form of the last successful load; empty before.
  const std::shared_ptr<engine::sdk::ConsentForm>& ConsentForm() const { return _consentForm; }

 protected:
  void Start() override;

 private:
  engine::sdk::ConsentSdk* Sdk() const;
  std::shared_ptr<engine::sdk::ConsentForm> _consentForm;
};
