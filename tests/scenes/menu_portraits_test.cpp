// The animal as the menus show it: each card's portrait is the kind in its selected variant, drawn
// again only when that changes, and the main menu's turntable shows the animal chosen last.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/render/scene_render.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "scenes/models/models.h"
#include "scenes/scene_list.h"
#include "scenes/screens/portraits.h"
#include "scenes/screens/screens.h"
#include "state/progress.h"
#include "tests/ads/ads_world.h"
#include "tests/support/game_world.h"

namespace {

using state::AnimalKind;

// The tests compare a model found in the menu with one freshly built for the same kind and
// variant. The two count as equal when their names and part counts match.
struct MenuAnimals : ::testing::Test, test::ScriptedGameWorld {
  test::LogCapture log;

  // Loads the whole scene again, so a test can change the preferences and call this once more to
  // see the menu built from them.
  void LoadMenu() {
    world.LoadSceneNow(scenes::kMainMenuScene);
    test::RunFrames(world, 2);
  }
  // The model under `holder`: its kind's name and its parts, to tell the variant by.
  static std::pair<std::string, int> Model(const engine::Object& holder) {
    // An empty holder gives an empty name and no parts, so a missing model shows up as a failed
    // comparison and not as a bad access.
    if (holder.ChildCount() == 0) return {"", 0};
    // The last child is taken as the model, so anything placed in the holder before it is passed
    // over.
    const engine::Object& model = *holder.Child(holder.ChildCount() - 1);
    return {model.Name(), scenes::models::PartCount(model)};
  }
  // Builds the reference model in a world of its own, so the menu's world gains no objects. The
  // name is copied into the result before that world is destroyed.
  std::pair<std::string, int> Expected(AnimalKind kind, int variant) {
    engine::World other;
    const engine::Object& model = scenes::models::BuildPlayerAnimal(other, kind, variant);
    return {model.Name(), scenes::models::PartCount(model)};
  }
  void ShowCards(bool shown) {
    world.Find("MainMenu/AnimalSelection")->SetActive(shown);
    test::RunFrames(world, 1);
  }
};

TEST_F(MenuAnimals, TheTurntableShowsTheDinoFirstThenTheAnimalChosenLast) {
  // The Dino gets a variant other than 0 although no animal has been chosen, so the turntable has
  // to read the variant as well as fall back to the right kind.
  prefs->SetInt(state::VariantKey(AnimalKind::Dino), 1);
  LoadMenu();
  EXPECT_EQ(Model(*world.Find("Showcase")), Expected(AnimalKind::Dino, 1)) << "a first run: the Dino";

  state::SelectionFlag(AnimalKind::Tiger) = 1;
  prefs->SetInt(state::VariantKey(AnimalKind::Tiger), 3);
  LoadMenu();
  EXPECT_EQ(Model(*world.Find("Showcase")), Expected(AnimalKind::Tiger, 3));

  // The out-of-range variant must fall back to 0, not to the nearest valid one.
  prefs->SetInt(state::VariantKey(AnimalKind::Tiger), 9);  // a hand-edited save
  LoadMenu();
  EXPECT_EQ(Model(*world.Find("Showcase")), Expected(AnimalKind::Tiger, 0));
}

TEST_F(MenuAnimals, EachCardShowsItsKindInItsSelectedVariantRedrawnOnlyWhenThatChanges) {
  prefs->SetInt(state::VariantKey(AnimalKind::Gorilla), 2);
  LoadMenu();
  ShowCards(true);
  // Only the Gorilla was given a variant, so every other card must show variant 0. A variant
  // applied to the wrong kind would fail here.
  for (AnimalKind kind : state::kAllKinds) {
    const std::string name(state::Info(kind).name);
    const engine::Object* card = world.Find("MainMenu/AnimalSelection/" + name + "/Portrait");
    ASSERT_NE(card, nullptr) << name;
    // The card's panel and the portrait's camera, checked below, must name the same picture: the
    // camera draws it and the panel shows it.
    EXPECT_EQ(card->GetComponent<engine::Panel>()->image, scenes::screens::PortraitName(kind));
    const engine::Object* portrait = world.Find(name + "Portrait");
    ASSERT_NE(portrait, nullptr) << name;
    EXPECT_FALSE(portrait->Find("Subject")->ActiveSelf()) << "shown in the picture alone";
    EXPECT_EQ(Model(*portrait->Find("Subject")), Expected(kind, kind == AnimalKind::Gorilla ? 2 : 0)) << name;
    const auto* camera = portrait->Find("Eye")->GetComponent<engine::PictureCamera>();
    EXPECT_EQ(camera->picture, scenes::screens::PortraitName(kind));
  }

  const auto* bear = world.Find("BearPortrait/Eye")->GetComponent<engine::PictureCamera>();
  // Read after the first showing, so the first drawing is already counted and only later ones
  // change the number.
  const int drawn = bear->Version();
  ShowCards(false);
  ShowCards(true);
  EXPECT_EQ(bear->Version(), drawn) << "the same variant: not drawn again";
  ShowCards(false);
  // The change is made while the cards are hidden, so the next showing has to notice it. The
  // `bear` pointer is still used afterwards, so its camera must survive the redraw.
  prefs->SetInt(state::VariantKey(AnimalKind::Bear), 1);  // as selecting it in the pack does
  ShowCards(true);
  EXPECT_NE(bear->Version(), drawn);
  EXPECT_EQ(Model(*world.Find("BearPortrait/Subject")), Expected(AnimalKind::Bear, 1));
  EXPECT_EQ(world.Find("BearPortrait/Subject")->ChildCount(), 1u) << "the old model is gone";
}

}  // namespace
