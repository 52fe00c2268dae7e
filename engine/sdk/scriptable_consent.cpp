/*
 * Queues the callbacks passed to it and runs them one at a time, oldest first, when the matching
 * step is completed. Update and LoadConsentForm fill a queue each, and Show on a loaded form fills
 * a third. The queues are independent: no step checks that an earlier one took place.
 */
#include "engine/sdk/scriptable_consent.h"

#include <utility>

namespace engine::sdk {

class ScriptableConsentSdk::Form final : public ConsentForm {
 public:
  explicit Form(ScriptableConsentSdk& owner) : sdk(owner) {}
  void Show(std::function<void(std::optional<FormError>)> onDismissed) override {
    ++sdk.formsShown;
    sdk.openForms.push_back(std::move(onDismissed));
  }

 private:
  // A plain reference, so the SDK object must outlive the forms it hands out.
  ScriptableConsentSdk& sdk;
};

namespace {

// Takes the oldest entry out before running it: the callback may queue the next call.
template <class Callback>
std::optional<Callback> TakeOldest(std::vector<Callback>& queue) {
  if (queue.empty()) return std::nullopt;
  Callback oldest = std::move(queue.front());
  queue.erase(queue.begin());
  return oldest;
}

}  // namespace

bool ScriptableConsentSdk::CompleteUpdate(std::optional<FormError> error) {
  auto callback = TakeOldest(pendingUpdates);
  if (!callback) return false;
  // An empty callback is skipped, yet the request has left the queue and counts as completed.
  if (*callback) (*callback)(std::move(error));
  return true;
}

bool ScriptableConsentSdk::CompleteLoad(std::optional<FormError> error) {
  auto callback = TakeOldest(pendingLoads);
  if (!callback) return false;
  // The callback gets either a form or an error, not both: with an error the form is null.
  std::shared_ptr<ConsentForm> form = error ? nullptr : std::make_shared<Form>(*this);
  if (*callback) (*callback)(std::move(form), std::move(error));
  return true;
}

bool ScriptableConsentSdk::DismissForm(std::optional<ConsentStatus> newStatus,
                                       std::optional<FormError> error) {
  auto callback = TakeOldest(openForms);
  if (!callback) return false;
  if (newStatus) status = *newStatus;
  if (*callback) (*callback)(std::move(error));
  return true;
}

void ScriptableConsentSdk::Update(const ConsentRequestParameters& parameters,
                                  std::function<void(std::optional<FormError>)> onUpdated) {
  updates.push_back(parameters);
  pendingUpdates.push_back(std::move(onUpdated));
}

void ScriptableConsentSdk::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
  ++loadRequests;
  pendingLoads.push_back(std::move(onLoaded));
}

}  // namespace engine::sdk
