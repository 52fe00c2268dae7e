/*
 * Checks the text of the notices the app builds for the player when a save or another file cannot
 * be used. Each test calls one notice function, splits the text into lines and pins only what
 * matters: the opening sentence, the path alone on a line, or the reason in brackets at the end.
 * The text then goes through one shared width check, which lets the path run over because its
 * length is not the notice's to choose.
 */
#include "app/notices.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits at newlines and keeps blank lines inside the text, so "a\n\nb" gives three lines, while a
// newline at the very end adds none. Empty text gives an empty list, on which front() and back()
// must not be called.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A box that does not wrap shows each line whole: every line but the path fits.
void ExpectBoxable(const std::string& text, const std::string& path) {
  for (const std::string& line : Lines(text)) {
    // Only a line that is the path and nothing else is let off; a path inside a sentence counts
    // towards the limit.
    if (line == path) continue;
    EXPECT_LE(line.size(), app::kMaxNoticeLineChars) << line;
  }
}

TEST(Notices, TheStoreInUseTellsThePlayerTheGameIsAlreadyRunningAndNamesTheSave) {
  const std::string store = "/home/player/.local/share/stomptown/prefs.sqlite3";
  // The path has to be the last line here, so the reason passed in may not end the text as it does
  // for Unwritable and NotAFile.
  const std::string text = app::StoreRefusalNotice(engine::prefs::OpenError::Locked, store,
                                                   "the preference store " + store + " is in use by another");
  EXPECT_EQ(Lines(text).front(), "Stomptown is already running.");
  EXPECT_EQ(Lines(text).back(), store);
  ExpectBoxable(text, store);
}

TEST(Notices, AnUnwritableStoreSaysWhatToCheckAndKeepsTheReason) {
  const std::string store = "/data/prefs.sqlite3";
  const std::string text =
      app::StoreRefusalNotice(engine::prefs::OpenError::Unwritable, store, "disk I/O error");
  EXPECT_NE(text.find("cannot write its save"), std::string::npos);
  EXPECT_NE(text.find("\n" + store + "\n"), std::string::npos);
  EXPECT_EQ(Lines(text).back(), "(disk I/O error)");
  // Cuts off the last paragraph, the bracketed reason, before measuring: its length comes from the
  // caller, not from the notice's own wording.
  ExpectBoxable(text.substr(0, text.rfind("\n\n")), store);
}

TEST(Notices, ASaveThatIsALinkOrAFifoSaysTheGameDoesNotFollowItAndKeepsTheReason) {
  const std::string store = "/data/prefs.sqlite3";
  const std::string reason = "cannot open the preference store /data/prefs.sqlite3-wal: it is a FIFO";
  const std::string text = app::StoreRefusalNotice(engine::prefs::OpenError::NotAFile, store, reason);
  EXPECT_EQ(Lines(text).front(), "Stomptown cannot start: its save is not a plain file.");
  EXPECT_NE(text.find("\n" + store + "\n"), std::string::npos);
  EXPECT_EQ(Lines(text).back(), "(" + reason + ")");
  ExpectBoxable(text.substr(0, text.rfind("\n\n")), store);
}

TEST(Notices, ADamagedJournalNamesWhereTheSaveAsFoundIsKept) {
  const std::string kept = "/data/prefs.sqlite3.corrupt-20261223T214615Z";
  const std::string text = app::DamagedJournalNotice(kept);
  EXPECT_EQ(Lines(text).back(), kept);
  ExpectBoxable(text, kept);
}

TEST(Notices, AFileTheGameDoesNotWriteIsNamedWithTheReason) {
  const std::string file = "/data/analytics.jsonl";
  const std::string text = app::RefusedFileNotice(file, "it is a FIFO, not a regular file");
  EXPECT_EQ(Lines(text)[1], file);
  EXPECT_EQ(Lines(text).back(), "(it is a FIFO, not a regular file)");
  // The reason stays in the measured text this time; with its brackets it is 34 characters.
  ExpectBoxable(text, file);
}

TEST(Notices, AMovedAsideSaveNamesWhereTheOldOneIsKept) {
  const std::string aside = "/data/prefs.sqlite3.corrupt-20261223T214615Z";
  const std::string text = app::MovedAsideNotice(aside);
  EXPECT_EQ(Lines(text).back(), aside);
  ExpectBoxable(text, aside);
}

}  // namespace
