// "MainMenu": the menu panel, the tutorial, settings, the exit question and the loading screens;
// the animal and level screens and the calendar come from their own files.
#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "ads/placement.h"
#include "engine/prefs/prefs.h"
#include "engine/quality/quality.h"
#include "menus/settings.h"
#include "scenes/button_hotkey.h"
#include "scenes/key_names.h"
#include "scenes/kit/ad_service.h"
#include "scenes/kit/loading.h"
#include "scenes/kit/page_notice.h"
#include "scenes/kit/widgets.h"
#include "scenes/models/models.h"
#include "scenes/screens/menu_detail.h"
#include "scenes/screens/parts.h"
#include "scenes/screens/portraits.h"

namespace scenes {
namespace {

using engine::Object;
using engine::UiRect;
using ObjectRef = engine::Ref<Object>;
namespace colours = kit::colours;

constexpr engine::UiColor kPanelColour{0.06f, 0.09f, 0.16f, 0.96f};

Object& AddLoading(engine::World& world, const char* name, Object& canvas) {
  Object& screen = kit::AddLoadingScreen(world, name, canvas);
  screen.AddComponent<LoadingAds>();
  return screen;
}

// The medium-rectangle banner a dialog with panelAds shows sits at the bottom left. The ad layer's
// canvas has half this canvas's reference size and scales the same way, so at any window shape
// the ad takes 600 reference pixels from the left edge (300 of its own), and this canvas is at
// least 1920 wide.
constexpr float kMediumRectangleRight = 600;
constexpr float kAdGap = 40;

// How far right of the middle a dialog of this width goes so that it ends kAdGap short of the ad.
float ClearOfTheAd(glm::vec2 size) {
  return std::max(0.0f, kMediumRectangleRight + kAdGap - (1920.0f - size.x) / 2);
}

// The panel's buttons that open a dialog: bound once the dialogs exist (they lie above the panel).
constexpr const char* kDialogButtons[][2] = {
    {"DailyReward", "DAILY REWARD"}, {"Store", "COIN STORE"}, {"Settings", "SETTINGS"}};

void BuildMenuPanel(screens::MenuBuild& build) {
  engine::World& world = build.world;
  MenuManager& menu = build.menu;
  Object& panel = kit::AddPanel(world, "MainMenu", build.canvas, UiRect::Stretch(), {0, 0, 0, 0}, 0);
  menu.MainMenu = ObjectRef(panel);
  UiRect side = UiRect::Stretch({0, 0}, {0, 1});
  side.pivot = {0, 0.5f};
  side.sizeDelta = {820, 0};
  kit::AddPanel(world, "Side", panel, side, {0.03f, 0.05f, 0.1f, 0.72f}, 0);
  auto& title = kit::AddText(world, "Title", panel, UiRect::Fixed({0, 0}, {90, 130}, {720, 150}), "STOMPTOWN",
                             108, colours::kGold);
  title.align = engine::TextAlign::Left;
  auto& tagline = kit::AddText(world, "Tagline", panel, UiRect::Fixed({0, 0}, {94, 270}, {700, 60}),
                               "Be the biggest thing in town.", 40);
  tagline.align = engine::TextAlign::Left;
  tagline.bold = false;
  screens::AddCoinBox(world, panel, UiRect::Fixed({1, 0}, {-40, 112}, {360, 96}));

  const glm::vec2 column{90, 360};
  kit::AddButton(world, "Play", panel, UiRect::Fixed({0, 0}, column, {640, 130}), colours::kGo, "PLAY", 72,
                 40)
      .Bind(menu, &MenuManager::PlayButt_);
  float y = column.y + 160;
  for (const auto& [name, caption] : kDialogButtons) {
    kit::AddButton(world, name, panel, UiRect::Fixed({0, 0}, {column.x, y}, {640, 90}), colours::kMenuButton,
                   caption, 46);
    y += 110;
  }
  kit::AddButton(world, "Exit", panel, UiRect::Fixed({0, 0}, {column.x, y}, {640, 90}),
                 {0.55f, 0.2f, 0.2f, 1}, "EXIT", 48)
      .Bind(menu, &MenuManager::ExitButt_);

  // The small links under the column.
  kit::AddButton(world, "Privacy", panel, UiRect::Fixed({0, 1}, {90, -40}, {300, 84}),
                 {0.25f, 0.28f, 0.36f, 1}, "PRIVACY", 36, 24)
      .Bind(menu, &MenuManager::Refrence, std::string(kPrivacyPolicyAddress));
  kit::AddButton(world, "MoreGames", panel, UiRect::Fixed({0, 1}, {430, -40}, {300, 84}),
                 {0.25f, 0.28f, 0.36f, 1}, "MORE GAMES", 36, 24)
      .Bind(menu, &MenuManager::Refrence, std::string(kMoreGamesAddress));
  // Says so when a link found no browser to open its page.
  kit::AddPageNotice(world, panel, UiRect::Fixed({1, 1}, {-40, -290}, {1100, 100}));

  // The menu's advertisement: the coin offer of a rewarded video.
  Object& offer = kit::AddPanel(world, "Advertisement", panel, UiRect::Fixed({1, 1}, {-40, -40}, {520, 230}),
                                {0.05f, 0.07f, 0.12f, 0.85f}, 24);
  kit::AddText(world, "Text", offer, UiRect::Fixed({0.5f, 0}, {0, 20}, {480, 70}), "FREE COINS", 52,
               colours::kGold);
  auto& watch = kit::AddButton(world, "Watch", offer, UiRect::Fixed({0.5f, 1}, {0, -24}, {460, 110}),
                               {0.85f, 0.55f, 0.1f, 1}, "WATCH A VIDEO", 44);
  auto& coins = offer.AddComponent<RewardedCoinsButton>();
  watch.Bind(coins, &RewardedCoinsButton::watchVideoToGet1000Coins);
  menu.Adevertisement = ObjectRef(offer);
}

void BuildTutorial(screens::MenuBuild& build) {
  engine::World& world = build.world;
  // Wide lines, so each still takes two at the largest text size.
  Object& tutorial = screens::AddDialog(world, "Tutorial", build.canvas, {1600, 860}, "HOW TO PLAY");
  Object& body = *tutorial.Find("Body");
  const char* lines[] = {
      "Pick an animal and a level of the City or the Village.",
      "Move with the joystick or {Moves}, attack with the button or {Attack}.",
      "Eat people and animals, smash buses and buildings until every target is done.",
      "Keep your energy up by eating, and watch out for the ranger and his cage truck!",
  };
  float y = 170;
  for (const char* line : lines) {
    auto& text = kit::AddText(world, "Line", body, UiRect::Fixed({0.5f, 0}, {0, y}, {1500, 125}), line, 42);
    text.bold = false;
    NameBoundKeys(text, line);
    y += 130;
  }
  kit::AddButton(world, "GotIt", body, UiRect::Fixed({0.5f, 1}, {0, -50}, {520, 110}), colours::kGo, "GOT IT",
                 54)
      .AddListener([tutorial = ObjectRef(tutorial), offer = build.menu.Adevertisement] {
        if (Object* alive = tutorial.Get()) alive->SetActive(false);
        if (Object* alive = offer.Get()) alive->SetActive(true);
      });
  build.menu.Tutorial = ObjectRef(tutorial);
}

void BuildExitPanel(screens::MenuBuild& build) {
  engine::World& world = build.world;
  constexpr glm::vec2 kSize{1000, 560};
  Object& exit =
      screens::AddDialog(world, "ExitPanel", build.canvas, kSize, "LEAVING ALREADY?", ClearOfTheAd(kSize));
  exit.AddComponent<panelAds>();
  Object& body = *exit.Find("Body");
  kit::AddText(world, "Question", body, UiRect::Fixed({0.5f, 0}, {0, 170}, {900, 100}),
               "The town will still be standing tomorrow.", 42)
      .bold = false;
  kit::AddButton(world, "Yes", body, UiRect::Fixed({0.5f, 1}, {-230, -60}, {400, 120}),
                 {0.55f, 0.2f, 0.2f, 1}, "QUIT", 54)
      .Bind(build.menu, &MenuManager::Quit);
  kit::AddButton(world, "No", body, UiRect::Fixed({0.5f, 1}, {230, -60}, {400, 120}), colours::kGo, "STAY",
                 54)
      .AddListener([exit = ObjectRef(exit), main = build.menu.MainMenu] {
        if (Object* alive = exit.Get()) alive->SetActive(false);
        if (Object* alive = main.Get()) alive->SetActive(true);
      });
  build.menu.ExitPanel = ObjectRef(exit);
}

// One choice of a settings row: a button with the gold bar under it that marks the choice.
Object& AddChoice(engine::World& world, Object& row, const char* name, const char* caption, float x,
                  Settings& settings, void (Settings::*choose)()) {
  // The member function passed in is what a press calls on the settings component. Nothing here
  // moves the mark; that is left to the component, which gets the marks through its fields.
  auto& button = kit::AddButton(world, name, row, UiRect::Fixed({0, 0.5f}, {x, 0}, {250, 100}),
                                colours::kMenuButton, caption, 42);
  button.Bind(settings, choose);
  // A child of the button, so it moves and hides with it. The offset of 22 past the bottom edge
  // puts the bar below the button face.
  Object& mark = kit::AddPanel(world, "Chosen", button.GetObject(),
                               UiRect::Fixed({0.5f, 1}, {0, 22}, {210, 12}), colours::kGold, 6);
  mark.SetActive(false);
  return mark;
}

Object& BuildSettingsPanel(screens::MenuBuild& build, Object& sound) {
  engine::World& world = build.world;
  Object& dialog = screens::AddDialog(world, "Settings", build.canvas, {1200, 700}, "SETTINGS");
  Object& body = *dialog.Find("Body");
  auto& settings = build.canvas.AddComponent<Settings>();
  settings.SoundManager = ObjectRef(sound);
  screens::AddCloseButton(world, body).AddListener([dialog = ObjectRef(dialog)] {
    if (Object* alive = dialog.Get()) alive->SetActive(false);
  });
  Object& soundChoices = kit::Widget(world, "Sound", body, UiRect::Fixed({0, 0}, {0, 190}, {1200, 140}));
  Object& qualityChoices = kit::Widget(world, "Graphics", body, UiRect::Fixed({0, 0}, {0, 400}, {1200, 140}));
  for (auto [row, label] : {std::pair{&soundChoices, "SOUND"}, std::pair{&qualityChoices, "GRAPHICS"}}) {
    auto& text = kit::AddText(world, "Label", *row, UiRect::Fixed({0, 0.5f}, {60, 0}, {300, 100}), label, 46);
    text.align = engine::TextAlign::Left;
  }
  settings.S_On = ObjectRef(AddChoice(world, soundChoices, "On", "ON", 350, settings, &Settings::Sound_On));
  settings.S_Off =
      ObjectRef(AddChoice(world, soundChoices, "Off", "OFF", 620, settings, &Settings::Sound_Off));
  settings.Low =
      ObjectRef(AddChoice(world, qualityChoices, "Low", "LOW", 350, settings, &Settings::Quality_Low));
  settings.Medium = ObjectRef(
      AddChoice(world, qualityChoices, "Medium", "MEDIUM", 620, settings, &Settings::Quality_Medium));
  settings.High =
      ObjectRef(AddChoice(world, qualityChoices, "High", "HIGH", 890, settings, &Settings::Quality_High));
  // Before the player has chosen a preset, the mark shows the level the game runs at.
  if (auto* quality = world.GetServices().quality) {
    const ObjectRef marks[] = {settings.Low, settings.Medium, settings.High};
    const int level = quality->GetLevel();
    if (level >= 0 && level < 3) marks[level]->SetActive(true);
  }
  return dialog;
}

Object& BuildStorePanel(screens::MenuBuild& build) {
  engine::World& world = build.world;
  constexpr glm::vec2 kSize{1200, 720};
  Object& dialog =
      screens::AddDialog(world, "StorePanel", build.canvas, kSize, "COIN STORE", ClearOfTheAd(kSize));
  dialog.AddComponent<panelAds>();
  Object& body = *dialog.Find("Body");
  kit::AddText(world, "Offer", body, UiRect::Fixed({0.5f, 0}, {0, 160}, {1080, 130}),
               "Short of coins? Watch a video and the coins are yours.", 44)
      .bold = false;
  screens::AddCoinBox(world, body, UiRect::Fixed({0.5f, 0}, {0, 320}, {380, 96}));
  auto& offer = body.AddComponent<RewardedCoinsButton>();
  kit::AddButton(world, "Watch", body, UiRect::Fixed({0.5f, 1}, {0, -70}, {620, 130}),
                 {0.85f, 0.55f, 0.1f, 1}, "WATCH A VIDEO", 54)
      .Bind(offer, &RewardedCoinsButton::watchVideoToGet1000Coins);
  // Opened by a buy without the coins, the store goes back to the animal cards; opened from the
  // menu, to the menu.
  screens::AddCloseButton(world, body)
      .AddListener([dialog = ObjectRef(dialog), menu = engine::Ref(build.menu)] {
        if (Object* alive = dialog.Get()) alive->SetActive(false);
        MenuManager* manager = menu.Get();
        if (!manager || !manager->AnimalPack || !manager->AnimalPack->ActiveSelf()) return;
        manager->BackButt();
        if (Object* cards = manager->AnimalSelection.Get()) cards->SetActive(true);
      });
  return dialog;
}

// The animal the player chose last (screens/portraits.h), turning on the stage while the menu panel
// shows.
void BuildShowcase(engine::World& world, Object& menuPanel) {
  Object& stand = world.CreateObject("Showcase");
  stand.SetPosition({-5.5f, 0, 0});
  stand.AddComponent<screens::Turntable>().degreesPerSecond = 20;
  const screens::ChosenAnimal chosen = screens::LastChosenAnimal(world);
  Object& animal = models::BuildPlayerAnimal(world, chosen.kind, chosen.variant, &stand);
  models::AddPlayerAnimation(animal);
  stand.SetActive(false);
  menuPanel.AddComponent<screens::ShowWithPanel>().targets.emplace_back(stand);
}

// Escape (a pad's B) is Back on a desktop: it presses the open panel's own close or back button,
// and on the main menu its exit button, which asks first. Only the panel in front can be reached
// by a tap, so the order only settles which of a panel's buttons is its back.
void AddBackKey(Object& canvas) {
  std::vector<std::string> paths = {
      "Tutorial/Body/GotIt", "DailyReward/Body/Close",         "StorePanel/Body/Close",
      "Settings/Body/Close", "Controls/Body/SoundAndGraphics", "ExitPanel/Body/No",
      "AnimalSelection/Back"};
  for (const state::AnimalKind kind : state::kAllKinds) {
    const std::string name(state::Info(kind).name);
    paths.push_back("AnimalPack/" + name + "Pack/Selection/Back");
    paths.push_back(name + "Levels/Back");
  }
  paths.emplace_back("MainMenu/Exit");
  auto& keys = canvas.AddComponent<ButtonHotkey>();
  keys.button = "Back";
  for (const std::string& path : paths) {
    Object* button = canvas.Find(path);
    assert(button && button->GetComponent<engine::Button>() && "AddBackKey: a back button is missing");
    keys.targets.emplace_back(*button->GetComponent<engine::Button>());
  }
}

}  // namespace

namespace screens {

Object& AddDialog(engine::World& world, const char* name, Object& canvas, glm::vec2 size, const char* heading,
                  float shiftRight, float shiftDown) {
  Object& dialog = kit::AddPanel(world, name, canvas, UiRect::Stretch(), screens::kDialogBackdrop, 0);
  dialog.GetComponent<engine::Panel>()->blocksPointer = true;
  Object& body = kit::AddPanel(world, "Body", dialog,
                               UiRect::Fixed({0.5f, 0.5f}, {shiftRight, shiftDown}, size), kPanelColour, 28);
  body.GetComponent<engine::Panel>()->blocksPointer = true;
  if (heading) screens::AddHeading(world, body, heading, 40);
  dialog.SetActive(false);
  return dialog;
}

// The "0" is only a starting text. CoinLabel writes the stored total as soon as the box is
// enabled, so several boxes can exist side by side without being told of each other.
void AddCoinBox(engine::World& world, Object& parent, const UiRect& rect) {
  Object& box = kit::AddPanel(world, "Coins", parent, rect, {0.05f, 0.07f, 0.12f, 0.85f}, 48);
  screens::AddCoinIcon(world, box, UiRect::Fixed({0, 0.5f}, {20, 0}, {64, 64}));
  auto& label = kit::AddText(world, "Total", box, UiRect::Stretch({0, 0}, {1, 1}), "0", 54, colours::kGold);
  // Shifts the label right by 40, away from the coin, which takes up x 20 to 84.
  label.GetObject().GetComponent<UiRect>()->anchoredPosition = {40, 0};
  box.AddComponent<CoinLabel>().label = engine::Ref<engine::TextLabel>(label);
}

}  // namespace screens

void BuildMainMenu(engine::World& world, const ScreenSettings& settings) {
  kit::BuildAdService(world);
  screens::BuildStage(world);
  Object& sound = screens::BuildSoundObject(world, world.CreateObject("Sound"), settings);
  Object& canvas = world.CreateObject(kMainMenuScene);
  canvas.AddComponent<engine::Canvas>();
  canvas.AddComponent<bannerAd>();
  auto& menu = canvas.AddComponent<MenuManager>();
  screens::MenuBuild build{world, canvas, menu, {}, {}};
  // Panels in drawing order: later ones lie over earlier ones.
  BuildMenuPanel(build);
  BuildShowcase(world, *menu.MainMenu);
  screens::BuildAnimalScreens(build);
  BuildTutorial(build);
  Object* dialogs[] = {&screens::BuildDailyRewardPanel(build), &BuildStorePanel(build),
                       &BuildSettingsPanel(build, sound)};
  for (std::size_t i = 0; i < std::size(dialogs); ++i) {
    menu.MainMenu->Find(kDialogButtons[i][0])
        ->GetComponent<engine::Button>()
        ->AddListener([opens = ObjectRef(*dialogs[i])] {
          if (Object* alive = opens.Get()) alive->SetActive(true);
        });
  }
  for (menus::SelectionScreen* screen : build.selections) screen->StorePanel = ObjectRef(*dialogs[1]);
  screens::BuildControlsPanel(build, *dialogs[2]);
  BuildExitPanel(build);
  menu.loading1 = ObjectRef(AddLoading(world, "Loading", canvas));
  menu.loading = ObjectRef(AddLoading(world, "ExitLoading", canvas));
  Object& levelLoading = AddLoading(world, "LevelLoading", canvas);
  for (menus::LevelSelectionScreen* screen : build.levels) screen->loading = ObjectRef(levelLoading);
  screens::AddPressSounds(canvas, sound, settings);
  AddBackKey(canvas);
  canvas.AddComponent<FocusKeys>();
}

}  // namespace scenes
