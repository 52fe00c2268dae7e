// stomptown: the command line, the wiring of the real services, and the main loop.
#include <iostream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_cli.h"

namespace {

constexpr const char* kVersion = "0.1.0";

// Opens the player's store; a store held by another running game ends this one with a message.
std::unique_ptr<engine::prefs::PreferenceStore> OpenStore(const std::filesystem::path& folder) {
  engine::prefs::OpenResult opened = engine::prefs::OpenSqliteStore(folder / "prefs.sqlite3");
  if (opened.error != engine::prefs::OpenError::None) {
    std::cerr << "stomptown: " << opened.message << '\n';
    return nullptr;
  }
  return std::move(opened.store);
}

}  // namespace

int main(int argc, char** argv) {
  const app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "stomptown: " << parsed.error << "\n\n" << app::UsageText();
    return 2;
  }
  const app::Options& options = parsed.options;
  if (options.help) {
    std::cout << app::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << "stomptown " << kVersion << '\n';
    return 0;
  }
  engine::log::SetMinimumLevel(options.logLevel);

  const std::filesystem::path folder = options.dataDir.value_or(engine::DefaultDataFolder());
  if (!engine::EnsureDataFolder(folder)) return 1;
  auto store = OpenStore(folder);
  if (!store) return 1;
  if (options.prefsMode)
    return engine::prefs::RunPrefsCommand(*store, options.prefsCommand, std::cout, std::cerr);

  engine::log::OpenFile(folder / "stomptown.log");
  return app::RunGame(options, folder, *store);
}
