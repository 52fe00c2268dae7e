// engine/sdk/scriptable_consent: a user-consent SDK for tests, driven by the test.
//
// Each information update, form load and shown form stays pending until the test completes it;
// the callback then runs inside the test's call. The answers (status, form availability) are
// plain fields the test sets. Main thread only.
//
//   engine::sdk::ScriptableConsentSdk consent;
//   consent.status = engine::sdk::ConsentStatus::Required;
//   consent.formAvailable = true;
//   consent.CompleteUpdate();          // no error
//   consent.CompleteLoad();            // hands a form to the game
//   consent.DismissForm(engine::sdk::ConsentStatus::Obtained);
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/sdk/consent_sdk.h"

namespace engine::sdk {

class ScriptableConsentSdk : public ConsentSdk {
 public:
  // ---- What the test decides
  ConsentStatus status = ConsentStatus::Unknown;
  bool formAvailable = false;
  // Each completes the oldest pending call; false when none is pending.
  bool CompleteUpdate(std::optional<FormError> error = std::nullopt);
  bool CompleteLoad(std::optional<FormError> error = std::nullopt);  // no error: hands a form over
  // Closes the oldest shown form; `newStatus` (a choice on the form) is set before the callback.
  bool DismissForm(std::optional<ConsentStatus> newStatus = std::nullopt,
                   std::optional<FormError> error = std::nullopt);

  // ---- What the game called
  std::vector<ConsentRequestParameters> updates;  // every update request, in order
  int loadRequests = 0;
  int formsShown = 0;
  std::size_t PendingUpdates() const { return pendingUpdates.size(); }
  std::size_t PendingLoads() const { return pendingLoads.size(); }
  std::size_t OpenForms() const { return openForms.size(); }

  // ---- ConsentSdk
  void Update(const ConsentRequestParameters& parameters,
              std::function<void(std::optional<FormError>)> onUpdated) override;
  bool IsConsentFormAvailable() const override { return formAvailable; }
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>
                           onLoaded) override;
  ConsentStatus GetConsentStatus() const override { return status; }

 private:
  class Form;
  using Callback = std::function<void(std::optional<FormError>)>;
  std::vector<Callback> pendingUpdates;
  std::vector<std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>> pendingLoads;
  std::vector<Callback> openForms;
};

}  // namespace engine::sdk
