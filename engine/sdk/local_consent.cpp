// LocalConsent: the consent information, the form objects and the form panel.
#include "engine/sdk/local_consent.h"

#include <array>

#include "engine/sdk/detail/overlay_widgets.h"
#include "engine/sdk/detail/sdk_clock.h"

namespace engine::sdk {
namespace detail {

// Plays through a consent flow of update, load, show and answer without any real provider. Its
// parts share one ConsentState, and results are posted to that state's clock, so callbacks run
// from RunStage and not inside the call that asked. LocalConsent holds the state; forms, panel
// buttons and posted calls keep weak pointers and do nothing once it is gone. A form loads only
// after a successful update. Button clicks, the headless choice and LocalConsent::Answer all end
// in ConsentState::Answer.
struct ConsentState {
  LocalConsentSettings settings;
  SdkClock clock;
  bool updated = false;
  ConsentStatus status = ConsentStatus::Unknown;
  // The form on screen: its dismissal callback until answered.
  std::function<void(std::optional<FormError>)> onScreen;
  // Kept apart from `onScreen` because a form may be shown with an empty callback.
  bool showing = false;

  void Answer(ConsentChoice choice) {
    // Makes a second answer to the same form harmless.
    if (!showing) return;
    showing = false;
    // Consent and DoNotConsent both count as obtained; Dismiss leaves the status as it was.
    if (choice != ConsentChoice::Dismiss) status = ConsentStatus::Obtained;
    auto done = std::move(onScreen);
    onScreen = nullptr;
    // `showing` is already false when this runs, so the dismissal handler can show another form
    // straight away.
    clock.Post(0, [done = std::move(done)] {
      if (done) done(std::nullopt);
    });
  }
};

namespace {

constexpr int kErrorInternal = 1;
constexpr int kErrorNoForm = 2;
constexpr int kErrorShown = 3;

class LocalConsentForm final : public ConsentForm {
 public:
  explicit LocalConsentForm(std::weak_ptr<ConsentState> s) : state(std::move(s)) {}

  void Show(std::function<void(std::optional<FormError>)> onDismissed) override {
    auto live = state.lock();
    if (!live) return;
    std::optional<FormError> error;
    // The configured failure is tested first, so it hides the two state errors below.
    if (live->settings.errorAt == ConsentErrorAt::Show) {
      error = FormError{kErrorInternal, "The consent form could not be shown."};
    } else if (shown) {
      error = FormError{kErrorShown, "This consent form has already been shown."};
    } else if (live->showing) {
      error = FormError{kErrorShown, "Another consent form is showing."};
    }
    // Set on failure too, so each form object gets one attempt. Trying again takes a newly loaded
    // form.
    shown = true;
    if (error) {
      live->clock.Post(0, [onDismissed = std::move(onDismissed), error = *error] {
        if (onDismissed) onDismissed(error);
      });
      return;
    }
    live->showing = true;
    live->onScreen = std::move(onDismissed);
    // With no player to click, the answer is posted. Answer then posts the dismissal, which waits
    // for the RunDue after that, so the callback comes on the second RunDue after Show. The choice
    // is read when the answer runs.
    if (!live->settings.interactive) {
      live->clock.Post(0, [weak = state] {
        if (auto again = weak.lock()) again->Answer(again->settings.headlessChoice);
      });
    }
  }

 private:
  std::weak_ptr<ConsentState> state;
  bool shown = false;
};

}  // namespace

// The form panel, built while a form is up in an interactive run.
class ConsentOverlay {
 public:
  ConsentOverlay(World& w, std::weak_ptr<ConsentState> s) : world(w), state(std::move(s)) {}

  void Refresh() {
    auto live = state.lock();
    const bool wanted = live && live->showing && live->settings.interactive;
    if (!wanted) {
      // Also how an answered form disappears: the buttons only change the state, and the panel
      // goes in the next Refresh.
      Remove(world, root);
      return;
    }
    // Refresh runs every events stage, and `root` keeps the panel from being built again while it
    // is up.
    if (!root) Build();
  }

 private:
  void Build() {
    constexpr UiColor kCard{0.97f, 0.97f, 0.98f, 1};
    constexpr UiColor kInk{0.1f, 0.11f, 0.14f, 1};
    constexpr UiColor kBlue{0.16f, 0.42f, 0.86f, 1};
    constexpr UiColor kGrey{0.86f, 0.87f, 0.9f, 1};
    Object& canvas = MakeOverlayCanvas(world, "SdkConsentForm", kConsentSortOrder);
    root = Ref<Object>(canvas);
    Object& shade = AddPanel(world, canvas, "Shade", UiRect::Stretch(), UiColor(0, 0, 0, 0.55f)).GetObject();
    Object& card = AddPanel(world, shade, "Form", UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {560, 330}), kCard, 14)
                       .GetObject();
    AddText(world, card, "Title", UiRect::Fixed({0.5f, 0}, {0, 28}, {480, 40}), "Your privacy choices", 28,
            kInk, true);
    AddText(world, card, "Body", UiRect::Fixed({0.5f, 0}, {0, 80}, {480, 110}),
            "Stomptown and its advertising partners use data from your device to show ads and to measure "
            "them. Choose whether you consent to this. You can play either way.",
            17, kInk)
        .verticalAlign = TextVAlign::Top;
    // Makes a click handler for each choice. The weak pointer lets a button outlive the consent
    // service.
    const auto answer = [weak = state](ConsentChoice choice) {
      return [weak, choice] {
        if (auto live = weak.lock()) live->Answer(choice);
      };
    };
    AddButton(world, card, "Consent", UiRect::Fixed({0.5f, 1}, {0, -86}, {420, 48}), "Consent", kBlue,
              UiColor(1, 1, 1, 1), answer(ConsentChoice::Consent), 20);
    AddButton(world, card, "DoNotConsent", UiRect::Fixed({0.5f, 1}, {0, -28}, {420, 44}), "Do not consent",
              kGrey, kInk, answer(ConsentChoice::DoNotConsent), 18);
    // A corner radius of 18 on a 36 by 36 button makes it round.
    AddButton(world, card, "Dismiss", UiRect::Fixed({1, 0}, {-12, 12}, {36, 36}), "X", kGrey, kInk,
              answer(ConsentChoice::Dismiss), 18)
        .cornerRadius = 18;
  }

  World& world;
  std::weak_ptr<ConsentState> state;
  Ref<Object> root;
};

}  // namespace detail

// The names are in the enum's numeric order and the index is not checked.
std::string_view ConsentStatusName(ConsentStatus status) {
  static constexpr std::array<std::string_view, 4> kNames = {"unknown", "not-required", "required",
                                                             "obtained"};
  return kNames[static_cast<std::size_t>(status)];
}

LocalConsent::LocalConsent(World& world, LocalConsentSettings settings)
    : state(std::make_shared<detail::ConsentState>()),
      overlay(std::make_unique<detail::ConsentOverlay>(world, state)) {
  // Set after the overlay is constructed, which works because its constructor only stores its
  // arguments.
  state->settings = settings;
}

LocalConsent::~LocalConsent() = default;

void LocalConsent::Update(const ConsentRequestParameters&,
                          std::function<void(std::optional<FormError>)> onUpdated) {
  // Weak, because the clock holding this call is part of the state; a shared pointer would keep
  // the state alive through itself.
  state->clock.Post(0, [weak = std::weak_ptr(state), onUpdated = std::move(onUpdated)] {
    auto live = weak.lock();
    if (!live) return;
    std::optional<FormError> error;
    // A failed update leaves `updated` and the status from an earlier one in place.
    if (live->settings.errorAt == ConsentErrorAt::Update) {
      error = FormError{detail::kErrorInternal, "Consent information could not be updated."};
    } else {
      live->updated = true;
      // Replaces the current status, including an Obtained left by an earlier answer.
      live->status = live->settings.status;
    }
    if (onUpdated) onUpdated(error);
  });
}

bool LocalConsent::IsConsentFormAvailable() const { return state->updated && state->settings.formAvailable; }

void LocalConsent::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
  state->clock.Post(0, [weak = std::weak_ptr(state), onLoaded = std::move(onLoaded)] {
    auto live = weak.lock();
    if (!live || !onLoaded) return;
    if (live->settings.errorAt == ConsentErrorAt::Load)
      return onLoaded(nullptr, FormError{detail::kErrorInternal, "The consent form could not be loaded."});
    // Tested on delivery, not at the call. Update followed by LoadConsentForm in the same frame
    // therefore works: both are due at the same time and run in posting order.
    if (!live->updated || !live->settings.formAvailable)
      return onLoaded(nullptr, FormError{detail::kErrorNoForm, "No consent form is available."});
    onLoaded(std::make_shared<detail::LocalConsentForm>(live), std::nullopt);
  });
}

ConsentStatus LocalConsent::GetConsentStatus() const { return state->status; }

void LocalConsent::RunStage(Stage stage, World& world) {
  if (stage != Stage::Events) return;
  state->clock.Advance(world.GetTime().deltaTime);
  // Runs after Advance so that calls falling due this frame are delivered, and before Refresh so
  // that a form shown by a handler gets its panel in the same stage.
  state->clock.RunDue();
  overlay->Refresh();
}

const LocalConsentSettings& LocalConsent::Settings() const { return state->settings; }
bool LocalConsent::FormShowing() const { return state->showing; }

// True means the answer was taken; the dismissal callback still waits for a later RunDue.
bool LocalConsent::Answer(ConsentChoice choice) {
  if (!state->showing) return false;
  state->Answer(choice);
  return true;
}

}  // namespace engine::sdk
