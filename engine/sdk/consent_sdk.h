// engine/sdk/consent_sdk: the user-consent SDK as the game calls it.
//
// Contract
// - Every callback runs once, on the main thread, in the world's events stage; never from inside
//   the call that asked for it.
// - The consent status is what the last information update found, changed by a shown form:
//   a choice made on the form ends as Obtained; a form dismissed without a choice keeps Required.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine::sdk {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct FormError {
  int code = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool TagForUnderAgeOfConsent = false;
};

class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  // The form covers the screen; `onDismissed` runs when it is closed, with an error or none.
  virtual void Show(std::function<void(std::optional<FormError>)> onDismissed) = 0;
};

class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;
  virtual void Update(const ConsentRequestParameters& parameters,
                      std::function<void(std::optional<FormError>)> onUpdated) = 0;
  virtual bool IsConsentFormAvailable() const = 0;
  virtual void LoadConsentForm(
      std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)> onLoaded) = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;
};

}  // namespace engine::sdk
