// app/notices: what a player who started the game from the desktop is told when the save cannot
// be used, and where it is told.
//
// Contract
// - Where: a window that opens shows each notice on the game's own panel over its first screen
//   (scenes/kit/notice_panel.h). Only a run that opens no window (a second copy refused, no
//   display) uses a system message box, and only when somebody may be there to close it (not a
//   headless, scripted or bot run, whose log on stderr says it); a notice that no box could show
//   goes to stderr as the player's text.
// - The text is for a player, not the log: what happened and what to do, then the file concerned
//   on a line of its own. The log keeps the technical line.
// - A message box may not wrap its text (SDL's X11 box does not): every line but a path line is
//   kept to kMaxNoticeLineChars characters.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "app/options.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"

namespace app {

inline constexpr std::size_t kMaxNoticeLineChars = 72;

// The refusal to start for a store that could not be opened (`error` is not None); `detail` is the
// store's own one-line reason.
std::string StoreRefusalNotice(engine::prefs::OpenError error, const std::filesystem::path& store,
                               const std::string& detail);
// A save that could not be read was renamed aside, and the game starts afresh.
std::string MovedAsideNotice(const std::filesystem::path& movedAside);
// A file the game writes beside its save (the log, the analytics events) is a symbolic link, a FIFO
// or anything but a regular file, so the game does not write it; `problem` says which.
std::string RefusedFileNotice(const std::filesystem::path& file, const std::string& problem);
// The journal a crash left could not be read back: the game goes on from what the save held
// before it; `kept` is the copy of the save (its journal beside it, "-wal").
std::string DamagedJournalNotice(const std::filesystem::path& kept);

struct PlayerNotice {
  engine::platform::MessageKind kind = engine::platform::MessageKind::Warning;
  std::string title;  // the game panel's heading; a message box is titled kNoticeTitle
  std::string text;
};
inline constexpr const char* kNoticeTitle = "Stomptown";
inline constexpr const char* kMovedAsideTitle = "YOUR SAVE";
inline constexpr const char* kRefusedFileTitle = "A FILE OF THE GAME";

// For a run that opens no window: a message box when the player may be there to close it, the text
// on stderr when none can be shown; nothing more for a run nobody answers.
void TellWithoutWindow(const Options& options, const PlayerNotice& notice);

}  // namespace app
