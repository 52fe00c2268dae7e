// "MainMenu": the animal selection, each kind's pack (its selection screen over the turntable of
// its variant models) and each kind's level selection.
#include <array>
#include <string>

#include "menus/level_selection.h"
#include "menus/selection_screens.h"
#include "scenes/kit/widgets.h"
#include "scenes/models/models.h"
#include "scenes/screens/menu_detail.h"
#include "scenes/screens/parts.h"
#include "scenes/screens/portraits.h"

namespace scenes::screens {
namespace {

using engine::Object;
using engine::UiRect;
using ObjectRef = engine::Ref<Object>;
namespace colours = kit::colours;

// Parallel to the variant models: BuildPack copies this list into each kind's Price, and
// BuildTurntable adds the models in the same order, so variant 2 costs 3000 for every kind. If
// kPlayerVariants grew without a new entry here, the added variant would get the price 0 without
// any compile error.
constexpr std::array<std::int32_t, models::kPlayerVariants> kPrices = {0, 1500, 3000, 5000};
constexpr engine::UiColor kBackColour{0.3f, 0.33f, 0.42f, 1};

// One kind's face classes and their kind-named fields.
template <class Face, class Levels>
struct KindScreens {
  state::AnimalKind kind;
  // Also a lookup key: BuildAnimalScreens finds a kind's level panel by this name plus "Levels",
  // so it must differ between kinds.
  const char* name;  // object names: "DinoPack", "DinoLevels"
  const char* title;
  engine::UiColor colour;
  // Pointers to members let one template fill fields that each Face class names differently.
  // Levels has no field here; it is carried only as a type, so that BuildLevels can deduce which
  // component to add.
  std::vector<ObjectRef> Face::*models;
  ObjectRef Face::*pack;
  ObjectRef Face::*panel;
  engine::Ref<engine::TextLabel> Face::*price;
};

// Holds references to locals of BuildAnimalScreens, so it lives only as long as that call. Button
// listeners run later and therefore copy the Refs they need and never capture this struct.
struct Shared {
  MenuBuild& build;
  Object& selection;             // the animal selection panel
  Object& animalPack;            // holds the kinds' packs
  // Must be complete before the first AddCard, because each card's listener takes its own copy of
  // the list.
  std::vector<ObjectRef> packs;  // every kind's pack, to close the others
};

// A listener can outlive the object it refers to; a Ref that no longer resolves is skipped.
void Show(const ObjectRef& object, bool shown) {
  if (Object* alive = object.Get()) alive->SetActive(shown);
}

// Creates the kind's stand as a root object of the world, not under the canvas, and appends one
// animal per variant to `models`, so a model's index in the list is its variant number. The
// animals and the stand all start inactive.
Object& BuildTurntable(engine::World& world, state::AnimalKind kind, const char* name,
                       std::vector<ObjectRef>& models) {
  Object& stand = world.CreateObject(std::string(name) + "Turntable");
  stand.AddComponent<Turntable>();
  for (int variant = 0; variant < models::kPlayerVariants; ++variant) {
    Object& animal = models::BuildPlayerAnimal(world, kind, variant, &stand);
    models::AddPlayerAnimation(animal);
    animal.SetActive(false);
    models.emplace_back(animal);
  }
  stand.SetActive(false);
  return stand;
}

// The select button: its first child, the green face with its caption, shows exactly while the
// shown variant can be selected; without it the grey face over "LOCKED" shows.
engine::Button& AddSelectButton(engine::World& world, Object& bar) {
  // The caption and the button share one rectangle, so the button's face lies exactly over the
  // word.
  const UiRect place = UiRect::Fixed({1, 0.5f}, {-40, 0}, {420, 120});
  kit::AddText(world, "Locked", bar, place, "LOCKED", 48, {0.85f, 0.85f, 0.9f, 1});
  Object& object = kit::Widget(world, "Select", bar, place);
  auto& button = object.AddComponent<engine::Button>();
  // The button paints nothing of its own while enabled, leaving the look to the green "Ready"
  // child. Its disabled face is translucent (alpha 0.55), which lets "LOCKED" be read through it.
  button.normalColor = button.hoverColor = button.pressedColor = {0, 0, 0, 0};
  button.disabledColor = {0.35f, 0.37f, 0.42f, 0.55f};
  button.cornerRadius = 30;
  // Has to stay the first child created under the button; anything added before it would take its
  // place as the face that is switched.
  Object& ready = kit::AddPanel(world, "Ready", object, UiRect::Stretch(), colours::kGo, 30);
  kit::AddText(world, "Caption", ready, UiRect::Stretch(), "SELECT", 56);
  return button;
}

// Builds one kind's level panel directly under the canvas, not inside the kind's pack, so it can
// stay open when the pack closes. The Levels component on the panel receives the buttons of both
// maps and handles their presses.
template <class Face, class Levels>
Object& BuildLevels(Shared& shared, const KindScreens<Face, Levels>& kind) {
  engine::World& world = shared.build.world;
  Object& panel = kit::AddPanel(world, (std::string(kind.name) + "Levels").c_str(), shared.build.canvas,
                                UiRect::Stretch(), {0.04f, 0.07f, 0.13f, 1},
                                0);  // opaque: the 3D frame behind is not drawn
  panel.GetComponent<engine::Panel>()->blocksPointer = true;
  auto& levels = panel.AddComponent<Levels>();
  shared.build.levels.push_back(&levels);
  AddHeading(world, panel, (std::string(kind.title) + ": CHOOSE A LEVEL").c_str());
  AddCoinBox(world, panel, UiRect::Fixed({1, 0}, {-40, 112}, {360, 96}));
  // Each row ties a map's button list to the method that handles its presses, so the two must be
  // changed together. The pointers name members of the base LevelSelectionScreen, which is why one
  // table serves every kind.
  const struct {
    const char* name;
    const char* label;
    float y;
    std::vector<engine::Ref<engine::Button>> menus::LevelSelectionScreen::*buttons;
    void (menus::LevelSelectionScreen::*choose)(int);
  } maps[] = {
      {"City", "CITY", 300, &menus::LevelSelectionScreen::levelButton_1,
       &menus::LevelSelectionScreen::LevelCounter_1},
      {"Village", "VILLAGE", 620, &menus::LevelSelectionScreen::levelButton_2,
       &menus::LevelSelectionScreen::LevelCounter_2},
  };
  for (const auto& map : maps) {
    Object& row = kit::Widget(world, map.name, panel, UiRect::Fixed({0.5f, 0}, {0, map.y}, {1760, 260}));
    auto& label = kit::AddText(world, "Label", row, UiRect::Fixed({0, 0}, {0, 0}, {600, 80}), map.label, 56,
                               colours::kGold);
    label.align = engine::TextAlign::Left;
    // The index counts from 0 and the label from 1: index 3 becomes "Level4", captioned "4", at x
    // = 3 * 178 = 534. Tiles are 150 wide, which leaves 28 between neighbours.
    for (int level = 0; level < state::kLevelsPerMap; ++level) {
      const std::string number = std::to_string(level + 1);
      auto& button = kit::AddButton(world, ("Level" + number).c_str(), row,
                                    UiRect::Fixed({0, 0}, {level * 178.0f, 100}, {150, 150}), kind.colour,
                                    number, 64, 24);
      // Opaque: a locked tile shows its badge alone, never the number through it.
      Object& badge =
          kit::AddPanel(world, "Lock", button.GetObject(), UiRect::Stretch(), {0.05f, 0.06f, 0.1f, 1}, 24);
      kit::AddText(world, "Text", badge, UiRect::Stretch(), "LOCKED", 36, {0.8f, 0.8f, 0.85f, 1});
      // Passes the index from 0, not the caption's number. The button is then appended to the
      // map's list, so its position there equals the index it passes.
      button.Bind(levels, map.choose, level);
      (levels.*map.buttons).emplace_back(button);
    }
  }
  kit::AddButton(world, "Back", panel, UiRect::Fixed({0, 1}, {40, -40}, {300, 110}), kBackColour, "BACK", 50)
      .AddListener([panel = ObjectRef(panel), selection = ObjectRef(shared.selection)] {
        Show(panel, false);
        Show(selection, true);
      });
  // Hidden but still found by name when the kind's pack is built.
  panel.SetActive(false);
  return panel;
}

// Builds one kind's pack: a full-screen holder with the "Selection" panel inside it, the Face
// component on that panel, and the turntable beside them in the world. `levels` must already
// exist, since the select button opens it.
template <class Face, class Levels>
Object& BuildPack(Shared& shared, const KindScreens<Face, Levels>& kind, Object& levels) {
  engine::World& world = shared.build.world;
  MenuManager& menu = shared.build.menu;
  Object& pack = world.CreateObject(std::string(kind.name) + "Pack", &shared.animalPack);
  pack.AddComponent<UiRect>(UiRect::Stretch());
  // AddCard's listener looks this child up by the name "Selection" and dereferences the result, so
  // the name must stay the same in both places.
  Object& panel = kit::Widget(world, "Selection", pack, UiRect::Stretch());
  auto& face = panel.AddComponent<Face>();
  shared.build.selections.push_back(&face);
  face.*kind.pack = ObjectRef(pack);
  face.*kind.panel = ObjectRef(panel);
  // The turntable is not a child of the pack, so it is listed as a target here to be tied to the
  // pack. The same call fills the face's model list.
  pack.AddComponent<ShowWithPanel>().targets.emplace_back(
      BuildTurntable(world, kind.kind, kind.name, face.*kind.models));
  face.Price.assign(kPrices.begin(), kPrices.end());

  AddHeading(world, panel, kind.title);
  AddCoinBox(world, panel, UiRect::Fixed({1, 0}, {-40, 112}, {360, 96}));
  face.Leftbutton = engine::Ref(kit::AddButton(
      world, "Previous", panel, UiRect::Fixed({0, 0.5f}, {140, 0}, {150, 150}), kind.colour, "<", 90, 75));
  // PrevDinobutt_ and the other handlers bound below belong to the base SelectionScreen; despite
  // the name they serve all four kinds.
  face.Leftbutton->Bind(face, &menus::SelectionScreen::PrevDinobutt_);
  face.RightButton = engine::Ref(kit::AddButton(
      world, "Next", panel, UiRect::Fixed({1, 0.5f}, {-140, 0}, {150, 150}), kind.colour, ">", 90, 75));
  face.RightButton->Bind(face, &menus::SelectionScreen::nextDinobutt_);

  Object& bar = kit::AddPanel(world, "Bar", panel, UiRect::Fixed({0.5f, 1}, {0, -40}, {1100, 170}),
                              {0.05f, 0.07f, 0.12f, 0.85f}, 30);
  kit::AddText(world, "PriceLabel", bar, UiRect::Fixed({0, 0.5f}, {40, 0}, {180, 80}), "PRICE", 40).align =
      engine::TextAlign::Left;
  // Starts empty; the label is handed to the face through the kind's own price field.
  face.*kind.price = engine::Ref(kit::AddText(
      world, "Price", bar, UiRect::Fixed({0, 0.5f}, {210, 0}, {150, 80}), "", 52, colours::kGold));
  (face.*kind.price)->align = engine::TextAlign::Left;
  // The select button covers 40 to 460 from the bar's right edge, so an offset of 490 leaves a gap
  // of 30 between the two.
  face.BuyButton =
      engine::Ref(kit::AddButton(world, "Buy", bar, UiRect::Fixed({1, 0.5f}, {-490, 0}, {240, 120}),
                                 {0.85f, 0.55f, 0.1f, 1}, "BUY", 56));
  face.BuyButton->Bind(face, &menus::SelectionScreen::BuyButt_);
  face.SelectButton = engine::Ref(AddSelectButton(world, bar));
  face.SelectButton->Bind(face, &menus::SelectionScreen::SelectButton_);
  // Added beside the face's own SelectButton_ handler: that one belongs to the selection screen,
  // this one moves from the pack to the kind's level panel and then tells the menu.
  face.SelectButton->AddListener([pack = ObjectRef(pack), levels = ObjectRef(levels),
                                  selection = ObjectRef(shared.selection), menu = engine::Ref(menu)] {
    Show(selection, false);
    Show(levels, true);
    Show(pack, false);
    if (MenuManager* alive = menu.Get()) alive->SelectButt();
  });
  kit::AddButton(world, "Back", panel, UiRect::Fixed({0, 1}, {40, -40}, {300, 110}), kBackColour, "BACK", 50)
      .AddListener(
          [pack = ObjectRef(pack), selection = ObjectRef(shared.selection), menu = engine::Ref(menu)] {
            // The cards are shown after the menu's own handler, so they end up open whatever that
            // handler switches.
            Show(pack, false);
            if (MenuManager* alive = menu.Get()) alive->BackButt();
            Show(selection, true);
          });
  pack.SetActive(false);
  return pack;
}

// A kind's card on the animal selection: its portrait over its name; opens its pack alone.
template <class Face, class Levels>
void AddCard(Shared& shared, const KindScreens<Face, Levels>& kind, int index, Object& pack) {
  engine::World& world = shared.build.world;
  // Centres four cards about the middle: indices 0 to 3 give x = -630, -210, 210 and 630. With a
  // width of 380 that leaves 40 between cards.
  auto& card = kit::AddButton(world, kind.name, shared.selection,
                              UiRect::Fixed({0.5f, 0.5f}, {(index - 1.5f) * 420, 20}, {380, 460}),
                              kind.colour, kind.title, 64, 36);
  AddCardPortrait(world, card.GetObject(), kind.kind, kind.colour);
  // The pack replaces the cards on screen, so its turntable is seen through it.
  card.AddListener([packs = shared.packs, pack = ObjectRef(pack), selection = ObjectRef(shared.selection),
                    menu = engine::Ref(shared.build.menu)] {
    // Closes this card's own pack too; it is opened again below, after the menu's handler has run.
    for (const ObjectRef& each : packs) Show(each, false);
    if (MenuManager* alive = menu.Get()) alive->AnimalButt_();
    Show(pack, true);
    // A buy without the coins closed the kind's selection panel along with the pack.
    if (Object* alive = pack.Get()) Show(ObjectRef(*alive->Find("Selection")), true);
    Show(selection, false);
  });
}

}  // namespace

// Builds in order of need: the selection panel and the pack holder, then every level panel, then
// the packs that open those panels, and last the cards that open and close the packs.
void BuildAnimalScreens(MenuBuild& build) {
  engine::World& world = build.world;
  Object& selection =
      kit::AddPanel(world, "AnimalSelection", build.canvas, UiRect::Stretch(), {0.04f, 0.07f, 0.13f, 1}, 0);
  selection.GetComponent<engine::Panel>()->blocksPointer = true;
  AddHeading(world, selection, "CHOOSE YOUR ANIMAL");
  AddCoinBox(world, selection, UiRect::Fixed({1, 0}, {-40, 112}, {360, 96}));
  kit::AddButton(world, "Back", selection, UiRect::Fixed({0, 1}, {40, -40}, {300, 110}), kBackColour, "BACK",
                 50)
      .Bind(build.menu, &MenuManager::AnimalbackButt_);
  selection.SetActive(false);
  build.menu.AnimalSelection = ObjectRef(selection);

  Object& animalPack = kit::Widget(world, "AnimalPack", build.canvas, UiRect::Stretch());
  animalPack.SetActive(false);
  // The holder starts inactive and no listener here activates it; the menu gets this reference to
  // it.
  build.menu.AnimalPack = ObjectRef(animalPack);
  Shared shared{build, selection, animalPack, {}};

  const KindScreens<DinoSelection, LevelSelection_dino> dino{state::AnimalKind::Dino,
                                                             "Dino",
                                                             "DINO",
                                                             {0.3f, 0.6f, 0.25f, 1},
                                                             &DinoSelection::Dino,
                                                             &DinoSelection::DinoPack,
                                                             &DinoSelection::DinoSelectionPanel,
                                                             &DinoSelection::DinoPrice};
  const KindScreens<BearSelection, LevelSelection_bear> bear{state::AnimalKind::Bear,
                                                             "Bear",
                                                             "BEAR",
                                                             {0.55f, 0.35f, 0.2f, 1},
                                                             &BearSelection::Bear,
                                                             &BearSelection::BearPack,
                                                             &BearSelection::BearSelectionPanel,
                                                             &BearSelection::BearPrice};
  const KindScreens<GorillaSelection, LevelSelection_gorilla> gorilla{
      state::AnimalKind::Gorilla,
      "Gorilla",
      "GORILLA",
      {0.35f, 0.35f, 0.45f, 1},
      &GorillaSelection::Gorilla,
      &GorillaSelection::GorillaPack,
      &GorillaSelection::GorillaSelectionPanel,
      &GorillaSelection::GorillaPrice};
  const KindScreens<TigerSelection, LevelSelection_tiger> tiger{state::AnimalKind::Tiger,
                                                                "Tiger",
                                                                "TIGER",
                                                                {0.85f, 0.45f, 0.1f, 1},
                                                                &TigerSelection::Tiger,
                                                                &TigerSelection::TigerPack,
                                                                &TigerSelection::TigerSelectionPanel,
                                                                &TigerSelection::TigerPrice};
  // The level panels first, so each pack's select button can open its own.
  BuildLevels(shared, dino);
  BuildLevels(shared, bear);
  BuildLevels(shared, gorilla);
  BuildLevels(shared, tiger);
  // Finds the level panel by name and dereferences it unchecked, so BuildLevels must have run for
  // that kind. Each call also adds the new pack to the shared list the cards copy.
  auto pack = [&](const auto& kind) -> Object& {
    Object& built = BuildPack(shared, kind, *build.canvas.Find(std::string(kind.name) + "Levels"));
    shared.packs.emplace_back(built);
    return built;
  };
  // A braced list is evaluated left to right, so the packs are built in this order and packs[0] is
  // the dino's. The indices passed to AddCard below follow the same order.
  Object* packs[] = {&pack(dino), &pack(bear), &pack(gorilla), &pack(tiger)};
  // The cards once every pack exists: a card closes the other kinds' packs.
  AddCard(shared, dino, 0, *packs[0]);
  AddCard(shared, bear, 1, *packs[1]);
  AddCard(shared, gorilla, 2, *packs[2]);
  AddCard(shared, tiger, 3, *packs[3]);
}

}  // namespace scenes::screens
