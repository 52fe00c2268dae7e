// engine/prefs/prefs_cli: the `prefs` sub-command of the game binary, for looking at and editing
// a player's store from a shell.
//
//   list                  one "key<TAB>value" line per key, sorted by key; in keys and texts a
//                         backslash, tab, newline, carriage return and every other control byte
//                         is escaped (\\ \t \n \r \xHH), so a line is always one whole entry
//   get KEY               the value: a text as stored, an int in decimal; exit 1 when KEY is absent
//   set KEY VALUE         VALUE is a whole 32-bit signed decimal ("-12"; not "12x", "+1", " 1")
//   set-text KEY TEXT     stores TEXT as a text, even when it looks like a number
//   delete KEY            removes KEY; deleting an absent key succeeds and changes nothing
//
// Exit codes: 0 done, 1 the key asked for is absent or the change could not be saved (the reason on
// `err`), 2 bad usage (usage text on `err`).
// KEY and TEXT are taken byte for byte; nothing in them is interpreted.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "engine/prefs/prefs.h"

namespace engine::prefs {

// `args` are the words after "prefs": {"get", "Earning"}.
int RunPrefsCommand(PreferenceStore& store, std::span<const std::string> args, std::ostream& out,
                    std::ostream& err);

}  // namespace engine::prefs
