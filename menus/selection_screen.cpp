#include "menus/selection_screen.h"

#include "engine/core/log.h"
#include "menus/detail/scene_refs.h"
#include "state/store.h"

namespace menus {
namespace {

using detail::At;
using detail::SetActive;

constexpr std::size_t kSelectableBadge = 0;  // the select button's first child

}  // namespace

// ---- Set-up, the first time the screen is active

void SelectionScreen::Awake() {
  // The first-run coins with "First", so the grant is never paid twice, and variant 0's unlock.
  const auto action = state::Action(*this);
  engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  BecomeInstance();
  state::SelectionFlag(kind) = 0;

  if (prefs.GetInt(state::keys::kFirst) == 0) {
    // Added, not written over: coins won before any selection screen opened (the daily reward,
    // the coin video on the main menu) are kept.
    state::AddCoins(prefs, kFirstRunCoins);
    prefs.SetInt(state::keys::kFirst, 1);
  }
  ShowCoins(state::Coins(prefs));
  coinLabel = state::ListenToCoins(
      [label = TotalEarning](std::int32_t total) { detail::SetText(label, std::to_string(total)); });

  const KindFields fields = Fields();
  SetActive(At(fields.models, fields.index), true);
  ShowPrice(fields.index);
  prefs.SetInt(state::VariantUnlockKey(kind, fields.index), 1);
  SetActive(Leftbutton, false);
  // Variant 0 was just unlocked; unlike the refresh, set-up keeps its price on show.
  if (Unlocked(fields.index)) ShowSelectable(true);
}

void SelectionScreen::OnDestroy() { coinLabel.Reset(); }

// ---- Browsing

void SelectionScreen::nextDinobutt_() {
  const KindFields fields = Fields();
  const int last = static_cast<int>(fields.models.size()) - 1;
  if (fields.index < last) {
    SetActive(At(fields.models, fields.index + 1), true);
    // fields is const, so index can only be a reference; the Fields() calls in ShowPrice and
    // DinoUnlock therefore see the new value.
    ++fields.index;
    SetActive(Leftbutton, true);
    if (fields.index == last) SetActive(RightButton, false);
  }
  // After a step, index - 1 is the model just left: from 0 to 1, model 0 hides. With a single
  // model the index stays 0, and At(-1) gives an empty handle that SetActive ignores.
  SetActive(At(fields.models, fields.index - 1), false);
  // The price goes in before DinoUnlock, which blanks it for an unlocked variant; the other order
  // would put it back.
  ShowPrice(fields.index);
  DinoUnlock();
}

void SelectionScreen::PrevDinobutt_() {
  const KindFields fields = Fields();
  if (fields.index > 0) {
    SetActive(RightButton, true);
    SetActive(At(fields.models, fields.index - 1), true);
    --fields.index;
    if (fields.index == 0) SetActive(Leftbutton, false);
  }
  // The mirror of nextDinobutt_: index + 1 is the model just left, or an empty handle past the end
  // of the list.
  SetActive(At(fields.models, fields.index + 1), false);
  ShowPrice(fields.index);
  DinoUnlock();
}

void SelectionScreen::DinoUnlock() {
  const KindFields fields = Fields();
  const bool unlocked = Unlocked(fields.index);
  ShowSelectable(unlocked);
  if (unlocked) detail::SetText(fields.price, "");
}

// ---- Buying and selecting

void SelectionScreen::BuyButt_() {
  // The price and the unlock together: never coins taken for a variant still locked.
  const auto action = state::Action(*this);
  engine::prefs::PreferenceStore& prefs = state::Prefs(*this);
  const KindFields fields = Fields();
  const std::optional<std::int32_t> price = PriceOf(fields.index);
  if (!price || *price < 0) {
    engine::log::Warning("MENUS", GetObject().Path(), ": ", state::Info(kind).name, " variant ", fields.index,
                         price ? " has a price below 0" : " has no price", "; it cannot be bought");
    return;
  }
  if (state::Coins(prefs) < *price) {
    SetActive(StorePanel, true);
    SetActive(fields.pack, false);
    SetActive(fields.panel, false);
    return;
  }
  ShowCoins(state::AddCoins(prefs, -static_cast<std::int64_t>(*price)));
  prefs.SetInt(state::VariantUnlockKey(kind, fields.index), 1);
  ShowSelectable(true);
}

void SelectionScreen::SelectButton_() {
  const auto action = state::Action(*this);
  state::Prefs(*this).SetInt(state::VariantKey(kind), Fields().index);
  state::SelectionFlag(kind) = 1;
}

// ---- Helpers

std::optional<std::int32_t> SelectionScreen::PriceOf(int variant) const {
  // An empty result keeps a missing price apart from a price of 0: ShowPrice then leaves the label
  // blank, and BuyButt_ refuses the sale.
  if (variant < 0 || static_cast<std::size_t>(variant) >= Price.size()) return std::nullopt;
  return Price[static_cast<std::size_t>(variant)];
}

void SelectionScreen::ShowPrice(int variant) {
  const std::optional<std::int32_t> price = PriceOf(variant);
  detail::SetText(Fields().price, price ? std::to_string(*price) : std::string());
}

bool SelectionScreen::Unlocked(int variant) const {
  return state::Prefs(*this).GetInt(state::VariantUnlockKey(kind, variant)) == 1;
}

// Buy hidden, select pressable with its badge on, or the reverse.
void SelectionScreen::ShowSelectable(bool selectable) {
  SetActive(BuyButton, !selectable);
  detail::SetInteractable(SelectButton, selectable);
  detail::SetChildActive(SelectButton, kSelectableBadge, selectable);
}

void SelectionScreen::ShowCoins(std::int32_t total) { detail::SetText(TotalEarning, std::to_string(total)); }

}  // namespace menus
