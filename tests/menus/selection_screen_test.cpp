// The four animal selection screens run through one set of cases (a typed test per face), plus
// what lies between kinds: the shared Bear/Tiger unlock keys and the one first-run grant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/selection_screens.h"
#include "state/coins.h"
#include "tests/menus/menu_world.h"

namespace {

using state::AnimalKind;
using test::Active;
using test::MenuWorld;
using test::Text;

// The kind-named fields of each face.
template <class Screen>
struct Face;
// The primary template above is only declared, so a screen type without its own specialisation
// fails to compile instead of running the cases with wrong fields.
template <>
struct Face<DinoSelection> {
  static constexpr AnimalKind kKind = AnimalKind::Dino;
  // Hands out the screen's own list by reference: BuildScreen fills it through this call and
  // ShownModels reads it back. A copy would leave the screen without models.
  static auto& Models(DinoSelection& s) { return s.Dino; }
  static auto& Pack(DinoSelection& s) { return s.DinoPack; }
  static auto& Panel(DinoSelection& s) { return s.DinoSelectionPanel; }
  static auto& PriceLabel(DinoSelection& s) { return s.DinoPrice; }
  static auto& Instance() { return DinoSelection::Instance; }
  // Also a reference, since the first-opening case writes 1 through it before the screen is built.
  static int& Flag() { return DinoSelection::dinoselect; }
};
// The kind matters here beyond the names: for the Bear, state::VariantUnlockKey gives the Tiger's
// keys, so the cases must ask for a key by kKind and not build it from the screen's name.
template <>
struct Face<BearSelection> {
  static constexpr AnimalKind kKind = AnimalKind::Bear;
  static auto& Models(BearSelection& s) { return s.Bear; }
  static auto& Pack(BearSelection& s) { return s.BearPack; }
  static auto& Panel(BearSelection& s) { return s.BearSelectionPanel; }
  static auto& PriceLabel(BearSelection& s) { return s.BearPrice; }
  static auto& Instance() { return BearSelection::Instance; }
  static int& Flag() { return BearSelection::bearselect; }
};
template <>
struct Face<GorillaSelection> {
  static constexpr AnimalKind kKind = AnimalKind::Gorilla;
  static auto& Models(GorillaSelection& s) { return s.Gorilla; }
  static auto& Pack(GorillaSelection& s) { return s.GorillaPack; }
  static auto& Panel(GorillaSelection& s) { return s.GorillaSelectionPanel; }
  static auto& PriceLabel(GorillaSelection& s) { return s.GorillaPrice; }
  static auto& Instance() { return GorillaSelection::Instance; }
  static int& Flag() { return GorillaSelection::gorillaselect; }
};
template <>
struct Face<TigerSelection> {
  static constexpr AnimalKind kKind = AnimalKind::Tiger;
  static auto& Models(TigerSelection& s) { return s.Tiger; }
  static auto& Pack(TigerSelection& s) { return s.TigerPack; }
  static auto& Panel(TigerSelection& s) { return s.TigerSelectionPanel; }
  static auto& PriceLabel(TigerSelection& s) { return s.TigerPrice; }
  static auto& Instance() { return TigerSelection::Instance; }
  static int& Flag() { return TigerSelection::tigerselect; }
};

// Indexed like the models: variant 0 costs 100, variant 1 costs 250 and variant 2 costs 400. The
// cases below rely on these exact numbers.
const std::vector<std::int32_t> kPrices = {100, 250, 400};

// A selection screen with `models` variant models (all inactive, as the scene leaves them), the
// three panels active, both arrows and the buy button shown, the select button with its badge.
template <class Screen>
Screen& BuildScreen(MenuWorld& menu, int models = 3, std::vector<std::int32_t> prices = kPrices,
                    bool active = true) {
  using F = Face<Screen>;
  // The return type is spelled out because a plain lambda would deduce a value and copy the
  // component. Build passes the reference on through decltype(auto).
  return menu.Build([&](engine::World& w) -> Screen& {
    engine::Object& root = w.CreateObject(std::string(state::Info(F::kKind).name) + "Selection");
    // With `active` false the screen's set-up waits until a test activates the root. The
    // shared-key case uses this to have a Tiger screen that has not yet written anything.
    root.SetActive(active);
    Screen& s = root.AddComponent<Screen>();
    // The models start hidden, so a model seen shown later was turned on by the screen. A count of
    // 0 leaves the list empty, which the short-list case needs.
    for (int i = 0; i < models; ++i)
      F::Models(s).push_back(MenuWorld::Make(w, "Model" + std::to_string(i), &root, false));
    // The store panel starts hidden while the pack and selection panels start shown, the reverse
    // of what a purchase without enough coins must leave.
    s.StorePanel = MenuWorld::Make(w, "StorePanel", &root, false);
    F::Pack(s) = MenuWorld::Make(w, "Pack", &root);
    F::Panel(s) = MenuWorld::Make(w, "SelectionPanel", &root);
    s.Price = std::move(prices);
    s.Leftbutton = MenuWorld::MakeButton(w, "Left", &root);
    s.RightButton = MenuWorld::MakeButton(w, "Right", &root);
    s.BuyButton = MenuWorld::MakeButton(w, "Buy", &root);
    // The single child is the badge. Selectable and Buyable read Child(0), so this button must
    // have at least one.
    s.SelectButton = MenuWorld::MakeButton(w, "Select", &root, 1);
    // MakeButton creates its children active. Turning the badge off means that a badge found on
    // was lit by the screen.
    s.SelectButton->GetObject().Child(0)->SetActive(false);
    s.TotalEarning = MenuWorld::Label(w, "Total", &root);
    F::PriceLabel(s) = MenuWorld::Label(w, "Price", &root);
    return s;
  });
}

// All three signs must agree: no buy button, a select button that responds, and its badge lit.
bool Selectable(const menus::SelectionScreen& s) {
  return !Active(s.BuyButton) && s.SelectButton->interactable &&
         s.SelectButton->GetObject().Child(0)->ActiveSelf();
}
// Not simply the opposite of Selectable: with a mix of signs both are false, so a half-updated
// screen fails either expectation.
bool Buyable(const menus::SelectionScreen& s) {
  return Active(s.BuyButton) && !s.SelectButton->interactable &&
         !s.SelectButton->GetObject().Child(0)->ActiveSelf();
}

// Each case gets a new MenuWorld and with it an empty preference store, but the screens' flags and
// Instance are static and outlive the case. The base class depends on the type parameter, so the
// cases reach these members through `this->`.
template <class Screen>
struct SelectionScreenTest : ::testing::Test {
  MenuWorld menu;
  // One entry per model in list order, so a single comparison checks both that the right model is
  // shown and that the others are hidden.
  std::vector<bool> ShownModels(Screen& s) {
    std::vector<bool> shown;
    for (const auto& model : Face<Screen>::Models(s)) shown.push_back(Active(model));
    return shown;
  }
};

using Screens = ::testing::Types<DinoSelection, BearSelection, GorillaSelection, TigerSelection>;
// Every TYPED_TEST below runs once per listed screen; the seven cases make 28 tests.
TYPED_TEST_SUITE(SelectionScreenTest, Screens);

TYPED_TEST(SelectionScreenTest, FirstOpeningGrantsTheCoinsOnceAndShowsVariantZeroSelectable) {
  using F = Face<TypeParam>;
  // Raised beforehand so that the 0 expected after the build can only come from the screen's
  // set-up.
  F::Flag() = 1;
  TypeParam& s = BuildScreen<TypeParam>(this->menu);
  auto& prefs = *this->menu.prefs;
  EXPECT_EQ(F::Instance().Get(), &s);
  EXPECT_EQ(F::Flag(), 0);
  // The store was empty, so the total is the grant alone. "First" is stored next to it as the mark
  // that the grant has been made.
  EXPECT_EQ(prefs.GetInt("Earning"), 500);
  EXPECT_EQ(prefs.GetInt("First"), 1);
  EXPECT_EQ(prefs.GetInt(state::VariantUnlockKey(F::kKind, 0)), 1);
  EXPECT_EQ(Text(s.TotalEarning), "500");
  EXPECT_EQ(Text(F::PriceLabel(s)), "100");  // set-up keeps variant 0's price on show
  EXPECT_EQ(this->ShownModels(s), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(Active(s.Leftbutton));
  EXPECT_TRUE(Active(s.RightButton));
  EXPECT_TRUE(Selectable(s));

  // A later load of the menu with no coins left grants nothing.
  prefs.SetInt("Earning", 0);
  // The first screen still exists in this world. The grant goes by the "First" mark and not by the
  // total, so 0 coins do not count as a first run, and Instance moves to the newer screen.
  TypeParam& again = BuildScreen<TypeParam>(this->menu);
  EXPECT_EQ(prefs.GetInt("Earning"), 0);
  EXPECT_EQ(Text(again.TotalEarning), "0");
  EXPECT_EQ(F::Instance().Get(), &again);
}

TYPED_TEST(SelectionScreenTest, BrowsingShowsOneModelAndHidesEachArrowAtItsEnd) {
  using F = Face<TypeParam>;
  TypeParam& s = BuildScreen<TypeParam>(this->menu);
  // The handlers carry the Dino's name on all four screens, which is why Face has no entry for
  // them.
  s.nextDinobutt_();
  EXPECT_EQ(s.ShownIndex(), 1);
  EXPECT_EQ(this->ShownModels(s), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Active(s.Leftbutton));
  EXPECT_TRUE(Active(s.RightButton));
  EXPECT_EQ(Text(F::PriceLabel(s)), "250");
  // Being buyable means locked, not affordable: the purchase case below expects the same state
  // with too few coins.
  EXPECT_TRUE(Buyable(s));

  s.nextDinobutt_();
  EXPECT_FALSE(Active(s.RightButton));
  EXPECT_EQ(Text(F::PriceLabel(s)), "400");
  // Called although the right arrow is already hidden, so the limit must hold in the handler
  // itself and not only through the missing button.
  s.nextDinobutt_();  // at the end: stays
  EXPECT_EQ(s.ShownIndex(), 2);
  EXPECT_EQ(this->ShownModels(s), (std::vector<bool>{false, false, true}));

  s.PrevDinobutt_();
  s.PrevDinobutt_();
  EXPECT_EQ(s.ShownIndex(), 0);
  EXPECT_FALSE(Active(s.Leftbutton));
  EXPECT_TRUE(Active(s.RightButton));
  EXPECT_EQ(this->ShownModels(s), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Text(F::PriceLabel(s)), "");  // unlocked: the refresh clears the price
  EXPECT_TRUE(Selectable(s));
  s.PrevDinobutt_();  // at the start: stays
  EXPECT_EQ(s.ShownIndex(), 0);
  EXPECT_EQ(this->ShownModels(s), (std::vector<bool>{true, false, false}));
}

TYPED_TEST(SelectionScreenTest, BuyingWithExactlyThePriceSucceedsAndOneCoinShortOpensTheStore) {
  using F = Face<TypeParam>;
  TypeParam& s = BuildScreen<TypeParam>(this->menu);
  auto& prefs = *this->menu.prefs;
  const std::string key1 = state::VariantUnlockKey(F::kKind, 1);
  const std::string key2 = state::VariantUnlockKey(F::kKind, 2);
  // Puts variants 1 and 2 in a known locked state, whatever set-up has stored. A missing key reads
  // as 0.
  prefs.DeleteKey(key1);
  prefs.DeleteKey(key2);

  // Variant 1 costs 250, so 249 and then 250 test both sides of the comparison. The second
  // purchase leaves 250 - 250 = 0 coins.
  state::SetCoins(prefs, 249);
  s.nextDinobutt_();
  s.BuyButt_();  // one short
  EXPECT_TRUE(Active(s.StorePanel));
  EXPECT_FALSE(Active(F::Pack(s)));
  EXPECT_FALSE(Active(F::Panel(s)));
  // A failed purchase changes only the panels: the total, the unlock key and the buttons stay as
  // they were.
  EXPECT_EQ(prefs.GetInt("Earning"), 249);
  EXPECT_EQ(prefs.GetInt(key1), 0);
  EXPECT_TRUE(Buyable(s));

  state::SetCoins(prefs, 250);
  s.BuyButt_();  // exactly the price
  EXPECT_EQ(prefs.GetInt("Earning"), 0);
  EXPECT_EQ(Text(s.TotalEarning), "0");
  EXPECT_EQ(prefs.GetInt(key1), 1);
  EXPECT_EQ(Text(F::PriceLabel(s)), "250");  // the price paid stays on show
  EXPECT_TRUE(Selectable(s));

  s.nextDinobutt_();
  s.PrevDinobutt_();  // away and back: unlocked, so no price
  EXPECT_EQ(Text(F::PriceLabel(s)), "");
  EXPECT_TRUE(Selectable(s));
}

TYPED_TEST(SelectionScreenTest, SelectingStoresTheShownVariantAndRaisesOnlyThisKindsFlag) {
  using F = Face<TypeParam>;
  TypeParam& s = BuildScreen<TypeParam>(this->menu);
  s.nextDinobutt_();
  s.SelectButton_();
  EXPECT_EQ(this->menu.prefs->GetInt(state::VariantKey(F::kKind)), 1);
  // Checks every kind, so raising another kind's flag fails even when the screen's own is right.
  // The flags are static, so the zeros also need earlier selections to have been cleared.
  for (AnimalKind kind : state::kAllKinds) EXPECT_EQ(state::SelectionFlag(kind), kind == F::kKind ? 1 : 0);
}

TYPED_TEST(SelectionScreenTest, ShortListsNeverIndexPastTheirEnd) {
  using F = Face<TypeParam>;
  test::LogCapture log{engine::log::Level::Warning};
  // Three models, two prices: variant 2 shows no price and cannot be bought.
  TypeParam& s = BuildScreen<TypeParam>(this->menu, 3, {0, 10});
  // With 1000 coins, the refusal below cannot come from a lack of money; only the missing third
  // price is left as the reason.
  state::SetCoins(*this->menu.prefs, 1000);
  this->menu.prefs->DeleteKey(state::VariantUnlockKey(F::kKind, 2));
  s.nextDinobutt_();
  s.nextDinobutt_();
  EXPECT_EQ(Text(F::PriceLabel(s)), "");
  s.BuyButt_();
  EXPECT_EQ(this->menu.prefs->GetInt("Earning"), 1000);
  EXPECT_EQ(this->menu.prefs->GetInt(state::VariantUnlockKey(F::kKind, 2)), 0);
  // One warning in all: browsing to the variant only empties the label, and the attempt to buy is
  // what gets logged.
  EXPECT_EQ(log.Count("has no price"), 1u);

  // One model and no price at all: the arrows and buy touch nothing that is not there.
  TypeParam& single = BuildScreen<TypeParam>(this->menu, 1, {});
  // Index 0 is both the first and the last here, so neither arrow may move, and the empty price
  // list must not be read at 0.
  single.nextDinobutt_();
  single.PrevDinobutt_();
  single.BuyButt_();
  EXPECT_EQ(single.ShownIndex(), 0);
  EXPECT_TRUE(Active(F::Models(single)[0]));

  // No models: set-up and the arrows still run.
  TypeParam& none = BuildScreen<TypeParam>(this->menu, 0, {});
  none.nextDinobutt_();
  none.PrevDinobutt_();
  // The index is 0 even without models, so a valid-looking ShownIndex does not prove that there is
  // a model to read.
  EXPECT_EQ(none.ShownIndex(), 0);
}

TYPED_TEST(SelectionScreenTest, APriceBelowZeroIsRefused) {
  using F = Face<TypeParam>;
  test::LogCapture log{engine::log::Level::Warning};
  // A plain comparison would let this through, as 500 is more than -50, and subtracting the price
  // would raise the total to 550. The total must stay at 500.
  TypeParam& s = BuildScreen<TypeParam>(this->menu, 2, {0, -50});
  this->menu.prefs->DeleteKey(state::VariantUnlockKey(F::kKind, 1));
  s.nextDinobutt_();
  s.BuyButt_();
  EXPECT_EQ(this->menu.prefs->GetInt("Earning"), 500);
  EXPECT_EQ(this->menu.prefs->GetInt(state::VariantUnlockKey(F::kKind, 1)), 0);
  EXPECT_EQ(log.Count("price below 0"), 1u);
}

TYPED_TEST(SelectionScreenTest, TheCoinLabelFollowsEveryChangeOfTheTotalWhileTheScreenLives) {
  TypeParam& s = BuildScreen<TypeParam>(this->menu);
  // The first-run grant gave 500, so the label must read 500 + 1000 = 1500 without any call on the
  // screen.
  state::AddCoins(*this->menu.prefs, 1000);
  EXPECT_EQ(Text(s.TotalEarning), "1500");
  this->menu.world.Destroy(s.GetObject());
  // Lets the world carry out the destruction before the total changes again. A screen still
  // following the total would then write to a label that is gone.
  test::RunFrames(this->menu.world, 1);
  state::AddCoins(*this->menu.prefs, 1);  // nothing left to write into
  EXPECT_EQ(this->menu.prefs->GetInt("Earning"), 1501);
}

TEST(SelectionScreens, TheFirstRunGrantIsMadeOnceWhicheverScreenOpensFirst) {
  MenuWorld menu;
  // Three screens share one store. If each made its own grant the total would be 1500 instead of
  // 500.
  BuildScreen<GorillaSelection>(menu);
  BuildScreen<DinoSelection>(menu);
  BuildScreen<TigerSelection>(menu);
  EXPECT_EQ(menu.prefs->GetInt("Earning"), 500);
  EXPECT_EQ(Text(DinoSelection::Instance->TotalEarning), "500");
}

TEST(SelectionScreens, TheFirstRunGrantKeepsCoinsWonBeforeAnyScreenOpened) {
  MenuWorld menu;
  state::AddCoins(*menu.prefs, 1000);  // the main menu's coin video, before any selection screen
  BuildScreen<BearSelection>(menu);
  // The grant is added to what is there, 1000 + 500, and does not overwrite it. Coins alone do not
  // set the "First" mark, so this still counts as a first run.
  EXPECT_EQ(menu.prefs->GetInt("Earning"), 1500);
  EXPECT_EQ(Text(BearSelection::Instance->TotalEarning), "1500");
}

TEST(SelectionScreens, ANegativeStoredTotalShowsAsNoCoinsAndBuysNothing) {
  MenuWorld menu;
  test::LogCapture log{engine::log::Level::Warning};
  // Marks the grant as already made, so the total is still -5 when the screen opens.
  menu.prefs->SetInt("First", 1);
  menu.prefs->SetInt("Earning", -5);
  DinoSelection& dino = BuildScreen<DinoSelection>(menu, 3, {0, 10, 20});
  // Only the display stops at 0; the stored -5 is neither corrected nor spent from.
  EXPECT_EQ(Text(dino.TotalEarning), "0");
  dino.nextDinobutt_();
  dino.BuyButt_();
  // The key is written out here, which pins the name under which players' unlocks are stored.
  EXPECT_EQ(menu.prefs->GetInt("DinoUnlock1"), 0);
  EXPECT_EQ(menu.prefs->GetInt("Earning"), -5);
}

TEST(SelectionScreens, BearAndTigerShareTheirUnlockKeys) {
  MenuWorld menu;
  // Built inactive and before the Bear, so the "TigerUnlock0" found below cannot have come from
  // the Tiger screen's own set-up.
  TigerSelection& tiger = BuildScreen<TigerSelection>(menu, 3, {0, 10, 20}, false);
  BearSelection& bear = BuildScreen<BearSelection>(menu, 3, {0, 10, 20});
  EXPECT_EQ(menu.prefs->GetInt("TigerUnlock0"), 1);  // the Bear's set-up alone writes it
  EXPECT_FALSE(menu.prefs->HasKey("BearUnlock0"));

  bear.nextDinobutt_();
  bear.nextDinobutt_();
  // Variant 2 costs 20 of the 500 granted coins. The remaining 480 cover the Tiger screen's later
  // purchase of variant 1 for 10.
  bear.BuyButt_();
  EXPECT_EQ(menu.prefs->GetInt("TigerUnlock2"), 1);

  // Only now does the Tiger screen set itself up, starting at variant 0, so one step brings it to
  // variant 1.
  tiger.GetObject().SetActive(true);
  tiger.nextDinobutt_();
  EXPECT_FALSE(Selectable(tiger));  // variant 1 still locked for both
  tiger.BuyButt_();
  tiger.nextDinobutt_();
  EXPECT_TRUE(Selectable(tiger));  // bought on the Bear screen

  // The Bear screen still stood at variant 2. Stepping back makes it read the key of variant 1
  // again and find the other screen's purchase.
  bear.PrevDinobutt_();
  EXPECT_TRUE(Selectable(bear));  // variant 1, bought on the Tiger screen
}

TEST(SelectionScreens, FlagsOfEarlierSelectionsStayUntilTheirOwnScreenIsSetUpAgain) {
  MenuWorld menu;
  BuildScreen<DinoSelection>(menu).SelectButton_();
  BuildScreen<BearSelection>(menu).SelectButton_();
  EXPECT_EQ(DinoSelection::dinoselect, 1);
  EXPECT_EQ(BearSelection::bearselect, 1);
  // Several flags can be up at once, so code that needs one kind has to ask FirstSelectedKind.
  EXPECT_EQ(state::FirstSelectedKind(), AnimalKind::Dino);
  BuildScreen<DinoSelection>(menu);
  EXPECT_EQ(DinoSelection::dinoselect, 0);
  EXPECT_EQ(BearSelection::bearselect, 1);
}

TEST(SelectionScreens, ARewardedAdsCoinsShowOnTheDinoScreenAtOnce) {
  MenuWorld menu;
  // Needed before the request: the ad service is installed with the world but starts only in its
  // first frame.
  test::RunFrames(menu.world, 1);  // the ad service starts
  BuildScreen<DinoSelection>(menu);
  menu.ads->RequestRewardedAd();
  // Fill answers the request just made. It is asserted because the lines below dereference the ad
  // it delivers.
  ASSERT_TRUE(menu.sdks.ads.Fill(test::kRewardedUnit));
  menu.ads->ShowRewardedAd();
  ASSERT_TRUE(menu.sdks.ads.LastAd(test::kRewardedUnit)->RaiseReward());
  // The grant of 500 and the reward of 1000. No frame runs between the reward and this check, so
  // the label must be updated within the reward call.
  EXPECT_EQ(Text(DinoSelection::Instance->TotalEarning), "1500");
}

}  // namespace
