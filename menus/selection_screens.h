// menus/selection_screens: the four animal selection screens, faces over menus::SelectionScreen.
// Each names its kind's fields, and keeps its own Instance (the screen of its class set up last;
// never cleared) and its selection flag (state::CrossScene, read by the level and result scenes).
#pragma once

#include "menus/selection_screen.h"
#include "state/progress.h"

// The base does the work through two virtual calls: Fields() lends it references to the members
// below, and BecomeInstance() publishes the object under its own type. A new kind therefore needs
// data and bindings here, not logic.
class DinoSelection final : public menus::SelectionScreen {
 public:
  static inline engine::Ref<DinoSelection> Instance;
  // A reference to the flag that state::SelectionFlag returns, not a copy, so writing dinoselect
  // changes the value PlannedLevels later compares with 1.
  static inline int& dinoselect = state::SelectionFlag(state::AnimalKind::Dino);

  ObjectList Dino;
  ObjectRef DinoPack;
  ObjectRef DinoSelectionPanel;
  LabelRef DinoPrice;

  // The kind passed here must match the one dinoselect is bound to; nothing checks that the two
  // agree.
  DinoSelection() : SelectionScreen(state::AnimalKind::Dino) {}

 private:
  // The braces fill KindFields by position: models, pack, panel, price, index. Pack and panel
  // share a type, so swapping them would compile and act on the wrong object. The references point
  // into this screen and must not outlive it.
  KindFields Fields() override { return {Dino, DinoPack, DinoSelectionPanel, DinoPrice, dinoindex}; }
  // The base cannot name the derived class, so each face stores its own typed reference.
  void BecomeInstance() override { Instance = engine::Ref<DinoSelection>(this); }
  int dinoindex = 0;
};

class BearSelection final : public menus::SelectionScreen {
 public:
  static inline engine::Ref<BearSelection> Instance;
  static inline int& bearselect = state::SelectionFlag(state::AnimalKind::Bear);

  ObjectList Bear;
  ObjectRef BearPack;
  ObjectRef BearSelectionPanel;
  LabelRef BearPrice;

  BearSelection() : SelectionScreen(state::AnimalKind::Bear) {}

 private:
  KindFields Fields() override { return {Bear, BearPack, BearSelectionPanel, BearPrice, Bearindex}; }
  void BecomeInstance() override { Instance = engine::Ref<BearSelection>(this); }
  // Lent to the base by reference, so a step to another variant made there is kept here between
  // button presses.
  int Bearindex = 0;
};

class GorillaSelection final : public menus::SelectionScreen {
 public:
  static inline engine::Ref<GorillaSelection> Instance;
  static inline int& gorillaselect = state::SelectionFlag(state::AnimalKind::Gorilla);

  ObjectList Gorilla;
  ObjectRef GorillaPack;
  ObjectRef GorillaSelectionPanel;
  LabelRef GorillaPrice;

  GorillaSelection() : SelectionScreen(state::AnimalKind::Gorilla) {}

 private:
  KindFields Fields() override {
    return {Gorilla, GorillaPack, GorillaSelectionPanel, GorillaPrice, Gorillaindex};
  }
  void BecomeInstance() override { Instance = engine::Ref<GorillaSelection>(this); }
  int Gorillaindex = 0;
};

class TigerSelection final : public menus::SelectionScreen {
 public:
  static inline engine::Ref<TigerSelection> Instance;
  static inline int& tigerselect = state::SelectionFlag(state::AnimalKind::Tiger);

  ObjectList Tiger;
  ObjectRef TigerPack;
  ObjectRef TigerSelectionPanel;
  LabelRef TigerPrice;

  TigerSelection() : SelectionScreen(state::AnimalKind::Tiger) {}

 private:
  KindFields Fields() override { return {Tiger, TigerPack, TigerSelectionPanel, TigerPrice, Tigerindex}; }
  void BecomeInstance() override { Instance = engine::Ref<TigerSelection>(this); }
  int Tigerindex = 0;
};
