// stomptown: the command line, the wiring of the real services, and the main loop.
#include <iostream>
#include <string>
#include <vector>

#include "app/analytics_report.h"
#include "app/game.h"
#include "app/notices.h"
#include "app/options.h"
#include "app/replay_run.h"
#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/platform/application.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_cli.h"
#include "replay/library.h"

#if defined(__EMSCRIPTEN__)
#include "app/web_game.h"
#endif

namespace {

constexpr const char* kVersion = "0.1.0";

// Opens the player's store; a store held by another running game ends this one with a message.
// The store logs its own refusals and notices; they reach stderr and the log file once. What the
// player must read when the store opens is added to `notices`.
std::unique_ptr<engine::prefs::PreferenceStore> OpenStore(const app::Options& options,
                                                          const std::filesystem::path& folder,
                                                          std::vector<app::PlayerNotice>& notices) {
  engine::prefs::OpenResult opened = engine::prefs::OpenSqliteStore(folder / "prefs.sqlite3");
  if (opened.error != engine::prefs::OpenError::None) {
    if (engine::log::MinimumLevel() > engine::log::Level::Error)
      std::cerr << "stomptown: " << opened.message << '\n';
    // No window opens for this run: the one case for a system message box.
    app::TellWithoutWindow(options,
                           {engine::platform::MessageKind::Error, app::kNoticeTitle,
                            app::StoreRefusalNotice(opened.error, folder / "prefs.sqlite3", opened.message)});
    return nullptr;
  }
  if (!opened.movedAside.empty())
    notices.push_back({engine::platform::MessageKind::Warning, app::kMovedAsideTitle,
                       app::MovedAsideNotice(opened.movedAside)});
  if (!opened.journalKept.empty())
    notices.push_back({engine::platform::MessageKind::Warning, app::kMovedAsideTitle,
                       app::DamagedJournalNotice(opened.journalKept)});
  return std::move(opened.store);
}

// The log and the event file are refused as the store is, by what they are (engine/core/plain_file);
// the player is told as well as the log.
void TellRefusedFiles(const std::filesystem::path& folder, std::vector<app::PlayerNotice>& notices) {
  for (const std::filesystem::path& file : {folder / "stomptown.log", app::AnalyticsFile(folder)}) {
    const std::string problem = engine::FileTypeProblem(file);
    if (!problem.empty())
      notices.push_back({engine::platform::MessageKind::Warning, app::kRefusedFileTitle,
                         app::RefusedFileNotice(file, problem)});
  }
}

}  // namespace

int main(int argc, char** argv) {
  engine::ReturnLargeBlocksWhenFreed();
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

  const std::filesystem::path folder = options.dataDir ? *options.dataDir : engine::DefaultDataFolder();
  if (folder.empty()) return 1;
  // Reads only, and needs no store: it works while a game runs on the same folder.
  if (options.analyticsMode)
    return app::RunAnalyticsCommand(app::AnalyticsFile(folder), options.analyticsCommand, std::cout,
                                    std::cerr);
  // Neither opens the store, the log or the event file: they read the replays folder only, so
  // they also work while a game runs on the same folder.
  if (options.replaysMode) return replay::RunReplaysCommand(replay::ReplayFolder(folder), std::cout);
  if (options.replay) return app::RunReplay(options, folder);
  if (!engine::EnsureDataFolder(folder)) return 1;
  // First, so every notice of opening the store is in the file too.
  engine::log::OpenFile(folder / "stomptown.log");
  engine::WarnIfOthersCanWrite(folder);
  std::vector<app::PlayerNotice> notices;
  auto store = OpenStore(options, folder, notices);
  if (!store) return 1;
  if (options.prefsMode)
    return engine::prefs::RunPrefsCommand(*store, options.prefsCommand, std::cout, std::cerr);
  TellRefusedFiles(folder, notices);

#if defined(__EMSCRIPTEN__)
  // The page's main loop runs the game from here on; main returns and the page stays.
  return app::StartInBrowser(options, folder, std::move(store), notices);
#endif
  const int exitCode = app::RunGame(options, folder, *store, notices);
  // The changes the disk refused during the run get a last try; the store logs what stays unsaved.
  store->Flush();
  return exitCode;
}
