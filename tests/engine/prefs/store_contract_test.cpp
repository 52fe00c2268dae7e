// The behaviour every preference store promises, run against each store. The reopened SQLite kind
// closes and opens its file between writing and reading, so each behaviour is also checked through
// the file on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;

// A memory store has no file behind it, so closing it between the writes and the reads would lose
// what the test wrote. That is why it does not reopen and has no use for the folder.
struct MemoryKind {
  static constexpr bool kReopens = false;
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path&) { return MakeMemoryStore(); }
};

struct SqliteKind {
  static constexpr bool kReopens = false;
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& folder) {
    return OpenSqliteStore(folder / "prefs.db").store;
  }
};

// Takes Open from SqliteKind and hides its kReopens. Settle reads the flag through Kind, so the
// value here is the one that counts.
struct ReopenedSqliteKind : SqliteKind {
  static constexpr bool kReopens = true;
};

template <class Kind>
class StoreContract : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open runs for each test on that test's own folder, so no key carries over from one test to
    // another.
    store = Kind::Open(folder.Path());
    // A fatal failure in SetUp keeps gtest from running the test body, so the bodies can use the
    // store without checking it.
    ASSERT_NE(store, nullptr);
  }

  // Between the writes and the reads of a test.
  void Settle() {
    if (!Kind::kReopens) return;
    // The old store must go before the new one is opened. Assigning alone would call Open while
    // the old store still held the file, and the reads would not prove that closing had put
    // everything on disk.
    store.reset();
    store = Kind::Open(folder.Path());
    ASSERT_NE(store, nullptr);
  }

  // The type held by `like` picks the getter, and the result goes back into a Value. Comparing it
  // with the entry therefore checks the type as well as the content.
  Value Get(const Entry& like) const {
    if (std::holds_alternative<std::int32_t>(like.value)) return store->GetInt(like.key);
    return store->GetString(like.key);
  }

  // The store is declared last and so destroyed first: it closes its file while the folder still
  // exists and the log capture still listens.
  test::TemporaryFolder folder;
  test::LogCapture log;
  std::unique_ptr<PreferenceStore> store;
};

using Kinds = ::testing::Types<MemoryKind, SqliteKind, ReopenedSqliteKind>;
class KindNames {
 public:
  template <class Kind>
  static std::string GetName(int) {
    // The comparisons are for the exact type. ReopenedSqliteKind derives from SqliteKind but is
    // not the same type, so it falls through to the last name.
    if constexpr (std::is_same_v<Kind, MemoryKind>) return "Memory";
    if constexpr (std::is_same_v<Kind, SqliteKind>) return "Sqlite";
    return "SqliteReopened";
  }
};
TYPED_TEST_SUITE(StoreContract, Kinds, KindNames);

using Limits = std::numeric_limits<std::int32_t>;

TYPED_TEST(StoreContract, AbsentKeysReadZeroAndEmptyWithoutComplaint) {
  EXPECT_EQ(this->store->GetInt("Earning"), 0);
  EXPECT_EQ(this->store->GetString("DailyDate"), "");
  // Asked after the two reads, so this also shows that reading an absent key does not create it.
  EXPECT_FALSE(this->store->HasKey("Earning"));
  EXPECT_TRUE(this->store->List().empty());
  EXPECT_TRUE(this->log.lines.empty());
}

TYPED_TEST(StoreContract, IntsAndTextsReadBackAsWritten) {
  // Listed in byte order of the keys, because the whole vector is compared with List at the end. A
  // new entry has to go in at its sorted place.
  const std::vector<Entry> entries = {
      {"Earning", 500},
      {"empty text", std::string()},
      {"int32 max", Limits::max()},
      {"int32 min", Limits::min()},
      {"minus one", -1},
      {"non-ASCII text", std::string("Grüße, 日本, \xF0\x9F\xA6\x96")},
      {"text with a NUL", std::string("a\0b", 3)},
      {"zero", 0},
  };
  for (const Entry& entry : entries) test::SetEntry(*this->store, entry);
  this->Settle();
  for (const Entry& entry : entries) {
    EXPECT_EQ(this->Get(entry), entry.value) << entry.key;
    EXPECT_TRUE(this->store->HasKey(entry.key)) << entry.key;
  }
  EXPECT_EQ(this->store->List(), entries);
}

// Each key gets its own number, 1 to 13, so two keys taken for one another show up as a wrong
// value. None is 0, which is what an absent key would read as.
TYPED_TEST(StoreContract, KeysAreDataNeverSql) {
  const std::string keys[] = {
      "'; DROP TABLE prefs; --",
      "x'); DELETE FROM prefs WHERE ('1' = '1",
      "semi;colon",
      "double\"quote",
      "single'quote",
      "",
      "?1",
      "%_*",
      "prefs",
      "ключ",
      "日本語",
      std::string("NUL\0inside", 10),
      "\xFF\xFE not UTF-8",
  };
  // A bystander: a key run as SQL that dropped the table or deleted its rows would take this one
  // with it.
  this->store->SetInt("Earning", 500);
  for (std::size_t i = 0; i < std::size(keys); ++i)
    this->store->SetInt(keys[i], static_cast<std::int32_t>(i + 1));
  this->Settle();
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(this->store->GetInt(keys[i]), static_cast<std::int32_t>(i + 1))
        << ::testing::PrintToString(keys[i]);
  }
  EXPECT_EQ(this->store->GetInt("Earning"), 500);
  // The one extra is "Earning". Keys merged into one, or cut at their NUL so as to collide, would
  // lower the count.
  EXPECT_EQ(this->store->List().size(), std::size(keys) + 1);
}

TYPED_TEST(StoreContract, SettingTheOtherTypeReplacesTheValue) {
  this->store->SetString("coins", "many");
  this->store->SetInt("coins", 7);
  this->store->SetInt("date", 3);
  this->store->SetString("date", "2026-12-22");
  this->Settle();
  // Comparing the whole list shows that each key has a single entry, with nothing left of its
  // earlier type.
  EXPECT_EQ(this->store->List(), (std::vector<Entry>{{"coins", 7}, {"date", std::string("2026-12-22")}}));
}

TYPED_TEST(StoreContract, ReadingTheOtherTypeGivesTheEmptyValueAndWarns) {
  this->store->SetString("looks like a number", "42");
  this->store->SetInt("an int", 5);
  this->Settle();
  EXPECT_EQ(this->store->GetInt("looks like a number"), 0);
  EXPECT_EQ(this->store->GetString("an int"), "");
  const auto prefsWarning = [](const char* key) {
    return AllOf(Field(&test::LogLine::level, log::Level::Warning), Field(&test::LogLine::subsystem, "PREFS"),
                 Field(&test::LogLine::message, HasSubstr(key)));
  };
  // ElementsAre wants exactly these two lines in the order of the reads, so a line logged while
  // reopening would fail here too.
  EXPECT_THAT(this->log.lines, ElementsAre(prefsWarning("looks like a number"), prefsWarning("an int")));
  // The mismatched reads neither converted nor dropped what was stored.
  EXPECT_EQ(this->store->GetString("looks like a number"), "42");
  EXPECT_EQ(this->store->GetInt("an int"), 5);
}

TYPED_TEST(StoreContract, DeleteRemovesOnlyThatKey) {
  this->store->SetInt("gone", 1);
  this->store->SetString("kept", "x");
  this->store->DeleteKey("gone");
  // Deleting an absent key has to leave the others as they are.
  this->store->DeleteKey("never there");
  this->Settle();
  EXPECT_FALSE(this->store->HasKey("gone"));
  EXPECT_EQ(this->store->GetInt("gone"), 0);
  EXPECT_EQ(this->store->List(), (std::vector<Entry>{{"kept", std::string("x")}}));
}

TYPED_TEST(StoreContract, ListIsSortedByUnsignedBytes) {
  // Compared as signed chars, 0xC3 and 0xFF would sort before the letters. As unsigned bytes "B"
  // (0x42) precedes "a" (0x61), and "a" precedes "a\x01" because a prefix comes first.
  for (const char* key : {"b", "\xC3\xA4", "a\x01", "B", "a", "", "a\xFF"}) this->store->SetInt(key, 1);
  this->Settle();
  std::vector<std::string> keys;
  for (const Entry& entry : this->store->List()) keys.push_back(entry.key);
  EXPECT_THAT(keys, ElementsAre("", "B", "a", "a\x01", "a\xFF", "b", "\xC3\xA4"));
}

}  // namespace
}  // namespace engine::prefs
