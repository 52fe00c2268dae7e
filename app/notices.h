// app/notices: what a player who started the game from the desktop is told in a message box when
// the save cannot be used.
//
// Contract
// - The text is for a player, not the log: what happened and what to do, then the file concerned
//   on a line of its own. The log keeps the technical line.
// - A message box may not wrap its text (SDL's X11 box does not): every line but a path line is
//   kept to kMaxNoticeLineChars characters.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/prefs/prefs.h"

namespace app {

inline constexpr std::size_t kMaxNoticeLineChars = 72;

// The refusal to start for a store that could not be opened (`error` is not None); `detail` is the
// store's own one-line reason.
std::string StoreRefusalNotice(engine::prefs::OpenError error, const std::filesystem::path& store,
                               const std::string& detail);
// A save that could not be read was renamed aside, and the game starts afresh.
std::string MovedAsideNotice(const std::filesystem::path& movedAside);

}  // namespace app
