#include "app/notices.h"

#include <iostream>

#include "engine/core/log.h"

namespace app {

std::string StoreRefusalNotice(engine::prefs::OpenError error, const std::filesystem::path& store,
                               const std::string& detail) {
  if (error == engine::prefs::OpenError::Locked) {
    return "Stomptown is already running.\n\n"
           "Only one copy of the game can use a save at a time.\n"
           "Close the other copy, then start the game again.\n\n"
           "The save in use:\n" +
           store.string();
  }
  if (error == engine::prefs::OpenError::NotAFile) {
    return "Stomptown cannot start: its save is not a plain file.\n\n"
           "The game never follows a link for its save, nor opens a FIFO.\n"
           "Move it away (or put the file itself there), then start again:\n" +
           store.string() + "\n\n(" + detail + ")";
  }
  // The store's reason can be long and technical: it goes last, after what the player can do.
  return "Stomptown cannot start: it cannot write its save.\n\n"
         "Check that the disk has room and that this file can be written:\n" +
         store.string() + "\n\n(" + detail + ")";
}

std::string MovedAsideNotice(const std::filesystem::path& movedAside) {
  return "Your saved progress could not be read, so the game starts afresh.\n\n"
         "The old save is kept at\n" +
         movedAside.string();
}

std::string RefusedFileNotice(const std::filesystem::path& file, const std::string& problem) {
  return "Stomptown does not write this file of its own:\n" + file.string() +
         "\n\nMove it away to have it written again.\n(" + problem + ")";
}

std::string DamagedJournalNotice(const std::filesystem::path& kept) {
  return "Your latest progress could not be read back after\n"
         "the game stopped, so it goes on from before it.\n\n"
         "The save as it was found is kept at\n" +
         kept.string();
}

namespace {

// A scripted run (a frame count, a screenshot, a script or the bot) has nobody to close a box.
bool SomebodyMayAnswer(const Options& options) {
  return !options.headless && !options.prefsMode && options.frames < 0 && !options.screenshot &&
         !options.script && !options.autoplay;
}

}  // namespace

void TellWithoutWindow(const Options& options, const PlayerNotice& notice) {
  // Otherwise the log line on stderr is the notice.
  if (!SomebodyMayAnswer(options)) return;
  if (engine::platform::ShowMessageBox(notice.kind, kNoticeTitle, notice.text)) return;
  // A desktop without a message box helper (no window manager, no X fonts for SDL's own box).
  engine::log::Warning("APP", "no message box could be shown; the notice follows on the terminal");
  std::cerr << '\n' << notice.text << "\n\n";
}

}  // namespace app
