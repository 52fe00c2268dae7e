// scenes/screens/portraits: the animal as the menus show it: a kind's portrait on its card, and
// the animal the player chose last.
//
// - A portrait is a picture (engine::PictureCamera) of the kind's model in its selected variant,
//   three-quarters from the front over a sky of the card's colour. The model stands inactive in
//   the portrait's own object, so it shows nowhere but in the picture. The picture is drawn when
//   the card first shows and again only when the card shows with another variant selected (the
//   player selected one in the pack): never frame by frame. Without a renderer (headless) nothing
//   is drawn and the card's panel shows its colour.
// - The chosen animal is the first selected kind in its selected variant, the Dino (in its
//   selected variant) before any kind is selected; a stored variant outside the list reads 0.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "state/progress.h"

namespace scenes::screens {

// The picture name of a kind's portrait: "portrait:Dino".
std::string PortraitName(state::AnimalKind kind);

// On the card's portrait panel: keeps the portrait's model to the kind's selected variant each
// time the panel shows.
class CardPortrait final : public engine::Behaviour {
 public:
  state::AnimalKind kind = state::AnimalKind::Dino;
  engine::Ref<engine::Object> portrait;  // the object BuildPortrait made

  int ShownVariant() const { return shown; }

 protected:
  void OnEnable() override;

 private:
  int shown = -1;
};

// A portrait panel over the upper part of `card` (its caption, the kind's name, moved under it),
// over a sky of `colour`, with the portrait object it draws from (a root, away from the stage).
engine::Object& AddCardPortrait(engine::World& world, engine::Object& card, state::AnimalKind kind,
                                engine::UiColor colour);

struct ChosenAnimal {
  state::AnimalKind kind;
  int variant;
};
ChosenAnimal LastChosenAnimal(engine::World& world);

}  // namespace scenes::screens
