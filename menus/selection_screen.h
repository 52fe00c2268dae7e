// menus/selection_screen: the animal selection and coin store of one kind, written once for the
// four kinds. DinoSelection, BearSelection, GorillaSelection and TigerSelection
// (menus/selection_screens.h) are thin faces: each names its kind's fields and keeps its own
// Instance and selection flag; everything they do happens here.
//
// Contract
// - Set-up runs when the screen's object first becomes active (Awake): the screen becomes its
//   class's Instance, the kind's selection flag drops to 0, the first-run coins are granted once
//   ("First"; added to the total, so coins won earlier are kept), the coin total is shown, variant 0
//   is shown and marked unlocked, the left arrow hides.
// - The coin label (TotalEarning) follows every change of "Earning" while the screen lives
//   (state::ListenToCoins): a rewarded ad's coins show at once.
// - Unlock keys come from state::VariantUnlockKey, so the Bear and Tiger screens share theirs.
// - Lists set in the scene may be short: a model past the end is skipped, a variant with no price
//   shows an empty price and cannot be bought (one warning), nor can one with a price below 0.
// - Lifetimes: fields per scene; the shown index per screen object (never stored); the flag per
//   run (state::CrossScene); unlock keys, "Earning", "First" and the variant key are stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "state/coins.h"
#include "state/progress.h"

namespace menus {

class SelectionScreen : public engine::Behaviour {
 public:
  using ObjectRef = engine::Ref<engine::Object>;
  using ObjectList = std::vector<ObjectRef>;
  using ButtonRef = engine::Ref<engine::Button>;
  using LabelRef = engine::Ref<engine::TextLabel>;

  static constexpr std::int32_t kFirstRunCoins = 500;

  // ---- Fields every kind has under these names, set in the scene
  ObjectRef StorePanel;
  std::vector<std::int32_t> Price;  // parallel to the kind's models
  ButtonRef Leftbutton;
  ButtonRef RightButton;
  ButtonRef BuyButton;
  ButtonRef SelectButton;
  LabelRef TotalEarning;

  // ---- Operations, bound to the screen's buttons
  void BuyButt_();
  void DinoUnlock();  // refreshes the buy and select buttons and the price label
  void SelectButton_();
  void nextDinobutt_();
  void PrevDinobutt_();

  state::AnimalKind Kind() const { return kind; }
  int ShownIndex() { return Fields().index; }

 protected:
  // The kind's own fields, named per kind on the face.
  struct KindFields {
    ObjectList& models;  // Dino, Bear, ...
    ObjectRef& pack;     // DinoPack, ...
    ObjectRef& panel;    // DinoSelectionPanel, ...
    LabelRef& price;     // DinoPrice, ...
    int& index;          // dinoindex, Bearindex, ...
  };

  explicit SelectionScreen(state::AnimalKind screenKind) : kind(screenKind) {}
  virtual KindFields Fields() = 0;
  virtual void BecomeInstance() = 0;

  void Awake() override;  // the set-up
  void OnDestroy() override;

 private:
  std::optional<std::int32_t> PriceOf(int variant) const;
  void ShowPrice(int variant);
  bool Unlocked(int variant) const;
  void ShowSelectable(bool selectable);
  void ShowCoins(std::int32_t total);

  state::AnimalKind kind;
  engine::Subscription coinLabel;  // a copy of the screen listens for itself
};

}  // namespace menus
