#include "bot/autoplay.h"

#include <ostream>

#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "gameplay/game_controller.h"
#include "menus/selection_screen.h"
#include "state/progress.h"
#include "state/services.h"

namespace bot {
namespace {

constexpr double kPressEvery = 0.5;
constexpr double kLastResultSeconds = 2;

// Overlays kept across scenes: the game's notice, the local SDKs' form and ads.
constexpr const char* kNoticeOk = "Notice/Card/OK";
constexpr const char* kConsentForm = "SdkConsentForm/Shade";
constexpr const char* kConsent = "SdkConsentForm/Shade/Form/Consent";
constexpr const char* kAd = "SdkAdOverlay/FullScreen/Ad";
constexpr const char* kAdClose = "SdkAdOverlay/FullScreen/Ad/Close";
constexpr const char* kAdCountdown = "SdkAdOverlay/FullScreen/Ad/Countdown/Text";
// While one of these is up, the screen beneath is about to change.
constexpr const char* kLoadingScreens[] = {"Splash/Loading", "MainMenu/Loading", "MainMenu/ExitLoading",
                                           "MainMenu/LevelLoading", "GameOver/Loading"};

engine::Object* ShownObject(engine::World& world, const std::string& path) {
  engine::Object* object = world.Find(path);
  return object && object->ActiveInHierarchy() ? object : nullptr;
}

bool Shown(engine::World& world, const std::string& path) { return ShownObject(world, path) != nullptr; }

bool Press(engine::World& world, const std::string& path) {
  engine::Object* object = ShownObject(world, path);
  engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  return button && button->Click();
}

bool Press(const engine::Ref<engine::Button>& button) {
  engine::Button* alive = button.Get();
  return alive && alive->Click();
}

bool ShownButton(const engine::Ref<engine::Button>& button) {
  const engine::Button* alive = button.Get();
  return alive && alive->GetObject().ActiveInHierarchy();
}

// The button `name` under `panel`, when the panel is shown.
bool PressChild(const engine::Object* panel, const char* name) {
  const engine::Object* child = panel && panel->ActiveInHierarchy() ? panel->Find(name) : nullptr;
  engine::Button* button = child ? child->GetComponent<engine::Button>() : nullptr;
  return button && button->Click();
}

std::string KindName(state::AnimalKind kind) { return std::string(state::Info(kind).name); }
const char* MapName(state::Map map) { return map == state::Map::City ? "City" : "Village"; }

// The highest level of a map whose lock badge is gone on the kind's level panel; 0 with none.
int HighestUnlocked(engine::World& world, const std::string& panel, state::Map map) {
  for (int number = state::kLevelsPerMap; number >= 1; --number) {
    const std::string button = panel + "/" + MapName(map) + "/Level" + std::to_string(number);
    if (Shown(world, button) && !Shown(world, button + "/Lock")) return number;
  }
  return 0;
}

}  // namespace

// In order: the first move that applies is the one made.
const std::array<Autoplay::Move, 14> Autoplay::kMoves = {
    &Autoplay::AnswerNotice,   &Autoplay::AnswerConsent, &Autoplay::CloseAd,       &Autoplay::WaitForAd,
    &Autoplay::WaitForLoading, &Autoplay::PassSplash,    &Autoplay::CloseTutorial, &Autoplay::LeaveResult,
    &Autoplay::CloseStore,     &Autoplay::UseCalendar,   &Autoplay::LeaveMainMenu, &Autoplay::ChooseCard,
    &Autoplay::ChooseVariant,  &Autoplay::ChooseLevel};

// A notice lies over everything, ads and the consent form included.
bool Autoplay::AnswerNotice(engine::World& world) { return Press(world, kNoticeOk); }

bool Autoplay::AnswerConsent(engine::World& world) { return Press(world, kConsent); }

// An interstitial shows its close button once its countdown is over; a rewarded ad shows it from
// the start, and closing before "Reward in N s" runs out would forfeit the reward.
bool Autoplay::CloseAd(engine::World& world) {
  const engine::Object* countdown = ShownObject(world, kAdCountdown);
  const auto* label = countdown ? countdown->GetComponent<engine::TextLabel>() : nullptr;
  if (label && label->text.rfind("Reward in", 0) == 0) return false;
  return Press(world, kAdClose);
}

// Nothing beneath a full-screen ad can be pressed until it is closed.
bool Autoplay::WaitForAd(engine::World& world) { return Shown(world, kAd); }

bool Autoplay::WaitForLoading(engine::World& world) {
  for (const char* path : kLoadingScreens)
    if (Shown(world, path)) return true;
  return false;
}

bool Autoplay::PassSplash(engine::World& world) { return Press(world, "Splash/PolicyPanel/Continue"); }

bool Autoplay::CloseTutorial(engine::World& world) { return Press(world, "MainMenu/Tutorial/Body/GotIt"); }

bool Autoplay::LeaveResult(engine::World& world) {
  return Press(world, "GameOver/CompletePanel/Home") || Press(world, "GameOver/FailPanel/Home");
}

// Opened only by a buy without the coins, which the bot does not try; closed all the same.
bool Autoplay::CloseStore(engine::World& world) { return Press(world, "MainMenu/StorePanel/Body/Close"); }

bool Autoplay::UseCalendar(engine::World& world) {
  if (!Shown(world, "MainMenu/DailyReward")) return false;
  if (Press(world, "MainMenu/DailyReward/Body/Claim")) return true;
  calendarChecked = true;
  return Press(world, "MainMenu/DailyReward/Body/Close");
}

bool Autoplay::LeaveMainMenu(engine::World& world) {
  if (!Shown(world, "MainMenu/MainMenu")) return false;
  if (!calendarChecked) {
    if (Press(world, "MainMenu/MainMenu/DailyReward")) return true;
    calendarChecked = true;
  }
  return Press(world, "MainMenu/MainMenu/Play");
}

bool Autoplay::ChooseCard(engine::World& world) {
  if (!Shown(world, "MainMenu/AnimalSelection")) return false;
  for (state::AnimalKind kind : state::kAllKinds) {
    bool& opened = cardsOpened[state::Index(kind)];
    if (kind == nextKind || opened || state::SelectionFlag(kind) != 1) continue;
    opened = true;
    return Press(world, "MainMenu/AnimalSelection/" + KindName(kind));
  }
  browsedBack = false;
  return Press(world, "MainMenu/AnimalSelection/" + KindName(nextKind));
}

// On the kind's pack: right while the variants are unlocked or affordable (buying those), then
// back to the last unlocked one, and select it.
bool Autoplay::ChooseVariant(engine::World& world) {
  for (state::AnimalKind kind : state::kAllKinds) {
    const std::string panel = "MainMenu/AnimalPack/" + KindName(kind) + "Pack/Selection";
    engine::Object* shown = ShownObject(world, panel);
    if (!shown) continue;
    if (kind != nextKind) return Press(world, panel + "/Back");  // only opened to reset its flag
    auto* screen = shown->GetComponent<menus::SelectionScreen>();
    if (!screen) return false;
    if (ShownButton(screen->BuyButton)) {
      const auto index = static_cast<std::size_t>(screen->ShownIndex());
      const auto* prefs = state::StoreOf(world);
      const std::int32_t coins = prefs ? prefs->GetInt(state::keys::kEarning) : 0;
      if (!browsedBack && index < screen->Price.size() && screen->Price[index] <= coins)
        return Press(screen->BuyButton);
      browsedBack = true;
      return Press(screen->Leftbutton);
    }
    if (!browsedBack && ShownButton(screen->RightButton)) return Press(screen->RightButton);
    return Press(screen->SelectButton);
  }
  return false;
}

// The map the kind is less far on, the other one than last time on a tie; its highest open level.
bool Autoplay::ChooseLevel(engine::World& world) {
  const std::string panel = "MainMenu/" + KindName(nextKind) + "Levels";
  if (!Shown(world, panel)) return false;
  const int city = HighestUnlocked(world, panel, state::Map::City);
  const int village = HighestUnlocked(world, panel, state::Map::Village);
  state::Map map = city < village ? state::Map::City : state::Map::Village;
  if (city == village)
    map = lastMap[state::Index(nextKind)] == state::Map::City ? state::Map::Village : state::Map::City;
  const int number = map == state::Map::City ? city : village;
  return number > 0 && Press(world, panel + "/" + MapName(map) + "/Level" + std::to_string(number));
}

// The level's tutorial and task panel: read, and dismissed as a player would.
bool Autoplay::DismissLevelPanels(engine::World&) {
  const GameController* controller = GameController::Instance.Get();
  if (!controller) return false;
  if (PressChild(controller->Tutorial.Get(), "GotIt")) return true;
  const engine::Object* tasks = controller->TaskPanel.Get();
  for (std::size_t i = 0; tasks && i < tasks->ChildCount(); ++i)
    if (PressChild(tasks->Child(i), "Go")) return true;
  return false;
}

void Autoplay::BeginLevel(engine::World& world) {
  levelStart = world.GetTime().gameTime;
  levelKind = state::FirstSelectedKind().value_or(state::AnimalKind::Dino);
  const auto* prefs = state::StoreOf(world);
  levelMap = prefs ? state::ChosenMap(*prefs, levelKind).value_or(state::Map::City) : state::Map::City;
  levelIndex = prefs ? prefs->GetInt(state::LevelKey(levelKind, levelMap)) : 0;
}

void Autoplay::EndLevel(double now) {
  ++played;
  out << KindName(levelKind) << " " << MapName(levelMap) << " " << levelIndex + 1 << " "
      << (GameController::GameOver == 1 ? "completed" : "failed") << " "
      << static_cast<long>(now - levelStart) << std::endl;
  lastMap[state::Index(levelKind)] = levelMap;
  nextKind = state::kAllKinds[(state::Index(levelKind) + 1) % state::kAllKinds.size()];
  levelStart = -1;
  const unsigned seed = botStyle == BotStyle::Careless ? static_cast<unsigned>(played) + 1 : 0;
  levelBot = LevelBot({botStyle, seed});
}

std::string Autoplay::Whereabouts(const engine::World& world) const {
  const std::string ordinal = "level " + std::to_string(played + 1) + " of " + std::to_string(wanted);
  if (levelStart < 0) return "on the way to " + ordinal + " (in the " + world.ActiveSceneName() + " scene)";
  return "in " + ordinal + " (" + KindName(levelKind) + " " + MapName(levelMap) + " " +
         std::to_string(levelIndex + 1) + ", " +
         std::to_string(static_cast<long>(world.GetTime().gameTime - levelStart)) + " game seconds into it)";
}

bool Autoplay::Step(engine::World& world, engine::Input& input) {
  const double now = world.GetTime().gameTime;
  if (Shown(world, kAd)) adSeconds += now - lastStep;
  lastStep = now;
  const std::string& active = world.ActiveSceneName();
  if (active != scene) {
    scene = active;
    calendarChecked = false;
    browsedBack = false;
    cardsOpened = {};
  }
  const bool mayPress = now >= nextPress;
  if (active == "GamePlay") {
    if (levelStart < 0) BeginLevel(world);
    // An ad or a form over the level is answered as on the menus; the level waits beneath it.
    const bool covered = WaitForAd(world) || Shown(world, kConsentForm);
    if (covered) {
      input.SetAxisOverride("Horizontal", 0);
      input.SetAxisOverride("Vertical", 0);
    } else {
      levelBot.Drive(world, input);
    }
    if (mayPress && (AnswerConsent(world) || CloseAd(world) || (!covered && DismissLevelPanels(world))))
      nextPress = now + kPressEvery;
    return true;
  }
  if (levelStart >= 0) EndLevel(now);
  input.SetAxisOverride("Horizontal", 0);
  input.SetAxisOverride("Vertical", 0);
  if (played >= wanted) {
    if (resultShown < 0) resultShown = now;
    return now - resultShown < kLastResultSeconds;
  }
  if (!mayPress) return true;
  for (Move move : kMoves) {
    if ((this->*move)(world)) {
      nextPress = now + kPressEvery;
      break;
    }
  }
  return true;
}

}  // namespace bot
