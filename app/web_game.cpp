#include "app/web_game.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <utility>

#include "app/windowed.h"
#include "bot/level_bot.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "gameplay/animal_controller.h"

namespace app {
namespace {

// Asks the page to write the data folder back to its storage; the page runs one write at a time
// and folds the requests that come meanwhile into one more.
void SyncDataFolder() {
  EM_ASM({
    if (Module.syncData) Module.syncData();
  });
}

// The store, telling the page after every commit: each change outside a transaction, and the end
// of each outermost transaction.
class SyncedStore final : public engine::prefs::PreferenceStore {
 public:
  explicit SyncedStore(std::unique_ptr<engine::prefs::PreferenceStore> inner) : store(std::move(inner)) {}

  std::int32_t GetInt(std::string_view key) const override { return store->GetInt(key); }
  std::string GetString(std::string_view key) const override { return store->GetString(key); }
  bool HasKey(std::string_view key) const override { return store->HasKey(key); }
  std::vector<engine::prefs::Entry> List() const override { return store->List(); }
  void SetInt(std::string_view key, std::int32_t value) override {
    store->SetInt(key, value);
    Committed();
  }
  void SetString(std::string_view key, std::string_view value) override {
    store->SetString(key, value);
    Committed();
  }
  void DeleteKey(std::string_view key) override {
    store->DeleteKey(key);
    Committed();
  }
  bool Flush() override {
    const bool flushed = store->Flush();
    SyncDataFolder();
    return flushed;
  }
  std::string UnsavedReason() const override { return store->UnsavedReason(); }

 protected:
  void BeginTransaction() override {
    if (depth++ == 0) transaction.emplace(*store);
  }
  void EndTransaction() override {
    if (--depth > 0) return;
    transaction.reset();
    SyncDataFolder();
  }

 private:
  void Committed() {
    if (depth == 0) SyncDataFolder();
  }

  std::unique_ptr<engine::prefs::PreferenceStore> store;
  std::optional<engine::prefs::Transaction> transaction;
  int depth = 0;
};

// Everything the game needs while the page runs it, in the order it is made.
struct BrowserGame {
  Options options;
  std::filesystem::path dataFolder;
  SyncedStore store;
  std::unique_ptr<WindowedGame> game;
};

// The game the page runs, for the test questions below; empty before the start and after the end.
BrowserGame* current = nullptr;

// What the browser tests ask the running game (stomptown_test_query). They only read: every
// action of a test goes through the page as a player's would (taps, touches, keys).
std::string Answer(BrowserGame& running, std::string_view question) {
  engine::Runtime& runtime = running.game->GetRuntime();
  engine::World& world = runtime.GetWorld();
  const auto argument = [&](std::string_view verb) {
    return question.substr(std::min(question.size(), verb.size() + 1));
  };
  if (question == "scene") return world.ActiveSceneName();
  if (question.starts_with("pref ")) return std::to_string(running.store.GetInt(argument("pref")));
  if (question.starts_with("reach ")) {
    // Whether a tap at the button's centre would press it now (nothing over it, an ad included).
    const engine::Object* object = world.Find(argument("reach"));
    const engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && runtime.Ui().TapReaches(world, *button) ? "1" : "0";
  }
  if (question.starts_with("rect ") || question.starts_with("active ")) {
    const engine::Object* object =
        world.Find(question.starts_with("rect ") ? argument("rect") : argument("active"));
    if (question.starts_with("active ")) return object && object->ActiveInHierarchy() ? "1" : "0";
    const std::optional<engine::ScreenRect> rect =
        object ? runtime.Ui().RectOf(world, *object) : std::nullopt;
    if (!rect) return "";
    return std::to_string(rect->min.x) + " " + std::to_string(rect->min.y) + " " +
           std::to_string(rect->size.x) + " " + std::to_string(rect->size.y);
  }
  if (question == "paused") {
    // The application in the background, and game time held by it.
    return std::string(runtime.GetApplication().Paused() ? "1" : "0") + " " + (world.TimeHeld() ? "1" : "0");
  }
  if (question == "time") return std::to_string(world.GetTime().gameTime);
  if (question == "input") {
    // What the game's input reads this frame: the two axes and whether Attack is held.
    engine::Input& input = runtime.GetInput();
    return std::to_string(input.GetAxis("Horizontal")) + " " + std::to_string(input.GetAxis("Vertical")) +
           " " + (input.GetButton("Attack") ? "1" : "0");
  }
  if (question == "attacking") {
    // The player's animal in its attack (the attack button was pressed a moment ago).
    const engine::Object* animal = world.FindWithTag("Animal");
    const auto* player = animal ? animal->GetComponentInParent<AnimalController>() : nullptr;
    return player && player->Attack ? "1" : "0";
  }
  if (question == "bot") {
    // Where the level bot would steer now, for a test that plays with the on-screen joystick.
    static bot::LevelBot advisor;
    engine::Input advice;
    advisor.Drive(world, advice);
    return std::to_string(advice.GetAxis("Horizontal")) + " " + std::to_string(advice.GetAxis("Vertical"));
  }
  return "?";
}

void Frame(void* argument) {
  auto* running = static_cast<BrowserGame*>(argument);
  if (running->game->Frame()) return;
  emscripten_cancel_main_loop();
  current = nullptr;
  running->game->Finish();
  running->game.reset();
  running->store.Flush();
  engine::log::Info("APP", "the game has ended");
  EM_ASM({
    if (Module.onGameEnded) Module.onGameEnded();
  });
  delete running;
}

}  // namespace

int StartInBrowser(const Options& options, const std::filesystem::path& dataFolder,
                   std::unique_ptr<engine::prefs::PreferenceStore> store,
                   const std::vector<PlayerNotice>& notices) {
  auto* running = new BrowserGame{options, dataFolder, SyncedStore(std::move(store)), nullptr};
  // The browser paces the frames; a wait of the game's own would only spin.
  running->options.fpsCap = options.fpsCap.value_or(0);
  int code = 0;
  running->game = WindowedGame::Start(running->options, running->dataFolder, running->store, notices, code);
  if (!running->game) {
    delete running;
    EM_ASM({
      if (Module.onGameEnded) Module.onGameEnded();
    });
    return code;
  }
  // 0 frames a second: at the browser's animation frames. Not an endless loop inside main: main
  // returns and the runtime stays up, with the game on the heap.
  current = running;
  emscripten_set_main_loop_arg(Frame, running, 0, 0);
  return 0;
}

}  // namespace app

// For the browser tests (tests/web): a question about the running game, answered as text ("?" for
// one it does not know, "" for no game). The text lives until the next question.
extern "C" EMSCRIPTEN_KEEPALIVE const char* stomptown_test_query(const char* question) {
  static std::string answer;
  answer = app::current && question ? app::Answer(*app::current, question) : "";
  return answer.c_str();
}
