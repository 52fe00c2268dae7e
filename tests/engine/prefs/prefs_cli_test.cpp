/*
 * Runs the preference commands against stores in memory and compares the exit code, the output,
 * the error text and the store's contents afterwards. A table of cases feeds one parameterised
 * test, which seeds a new store with the same entries for each case, so no case sees another's
 * changes. Separate tests cover the escaping done by `list` and the report of a change that the
 * backend refuses. Exit code 0 stands for success, 1 for an absent key or a failed save, and 2 for
 * wrong usage.
 */
#include "engine/prefs/prefs_cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/prefs/detail/cached_store.h"
#include "tests/engine/prefs/prefs_test_support.h"

namespace engine::prefs {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Every case starts from this store.
const std::vector<Entry> kStart = {{"DailyDate", std::string("2026-12-22")}, {"Earning", 500}};

struct CliCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
  std::string out;
  std::string errHas;        // empty: nothing may go to err
  std::vector<Entry> after;  // the whole store afterwards

  friend std::ostream& operator<<(std::ostream& out, const CliCase& shown) { return out << shown.name; }
};

// Expected entries stand in the order `List` returns them, so the new key beginning with an
// apostrophe comes before "DailyDate". The numbers sit on both sides of the 32-bit limits:
// 2147483647 is stored, 2147483648 is a usage error that leaves the store as it was. The minimum
// is spelled `-2147483647 - 1` because the literal 2147483648 does not fit an int.
const CliCase kCases[] = {
    {"List", {"list"}, 0, "DailyDate\t2026-12-22\nEarning\t500\n", "", kStart},
    {"GetInt", {"get", "Earning"}, 0, "500\n", "", kStart},
    {"GetText", {"get", "DailyDate"}, 0, "2026-12-22\n", "", kStart},
    {"GetAbsent", {"get", "Nope"}, 1, "", "no key \"Nope\"", kStart},
    {"SetNegative", {"set", "Earning", "-42"}, 0, "", "", std::vector<Entry>{kStart[0], {"Earning", -42}}},
    {"SetMax",
     {"set", "Earning", "2147483647"},
     0,
     "",
     "",
     std::vector<Entry>{kStart[0], {"Earning", 2147483647}}},
    {"SetMin",
     {"set", "Earning", "-2147483648"},
     0,
     "",
     "",
     std::vector<Entry>{kStart[0], {"Earning", -2147483647 - 1}}},
    {"SetNewKey",
     {"set", "'; DROP TABLE prefs; --", "1"},
     0,
     "",
     "",
     std::vector<Entry>{{"'; DROP TABLE prefs; --", 1}, kStart[0], kStart[1]}},
    {"SetOverflow", {"set", "Earning", "2147483648"}, 2, "", "usage", kStart},
    {"SetUnderflow", {"set", "Earning", "-2147483649"}, 2, "", "usage", kStart},
    {"SetTrailingJunk", {"set", "Earning", "12x"}, 2, "", "usage", kStart},
    {"SetEmpty", {"set", "Earning", ""}, 2, "", "usage", kStart},
    {"SetLeadingSpace", {"set", "Earning", " 12"}, 2, "", "usage", kStart},
    {"SetPlusSign", {"set", "Earning", "+12"}, 2, "", "usage", kStart},
    {"SetHex", {"set", "Earning", "0x10"}, 2, "", "usage", kStart},
    {"SetMissingValue", {"set", "Earning"}, 2, "", "usage", kStart},
    {"SetTextKeepsDigitsAsText",
     {"set-text", "Earning", "42"},
     0,
     "",
     "",
     std::vector<Entry>{kStart[0], {"Earning", std::string("42")}}},
    {"Delete", {"delete", "Earning"}, 0, "", "", std::vector<Entry>{kStart[0]}},
    {"DeleteAbsent", {"delete", "Nope"}, 0, "", "", kStart},
    {"NoCommand", {}, 2, "", "usage", kStart},
    {"UnknownCommand", {"frobnicate"}, 2, "", "unknown command \"frobnicate\"", kStart},
    {"ListWithExtra", {"list", "x"}, 2, "", "usage", kStart},
    {"GetWithoutKey", {"get"}, 2, "", "usage", kStart},
};

class PrefsCommand : public ::testing::TestWithParam<CliCase> {};

TEST_P(PrefsCommand, ExitsPrintsAndChangesAsExpected) {
  const CliCase& testCase = GetParam();
  const auto store = MakeMemoryStore();
  for (const Entry& entry : kStart) test::SetEntry(*store, entry);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunPrefsCommand(*store, testCase.args, out, err), testCase.exitCode);
  EXPECT_EQ(out.str(), testCase.out);
  if (testCase.errHas.empty()) {
    // An empty `errHas` needs its own check, because HasSubstr with an empty string matches any
    // text.
    EXPECT_THAT(err.str(), IsEmpty());
  } else {
    EXPECT_THAT(err.str(), HasSubstr(testCase.errHas));
  }
  EXPECT_EQ(store->List(), testCase.after);
}

// The `name` of a case becomes part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsCommand, ::testing::ValuesIn(kCases), test::CaseName());

// A key or a text can hold anything; a line of `list` is still one whole entry.
TEST(PrefsList, EscapesWhatCouldFakeOrBreakALine) {
  const auto store = MakeMemoryStore();
  // Printed raw, this key would give two lines, "Earning 5000" and "Earning 1", and the first
  // would pass for a real entry.
  store->SetInt("Earning\t5000\nEarning", 1);
  // The length of 19 is passed because the text has a NUL inside; without it the string would end
  // after "nul".
  store->SetString("back\\slash", std::string("bell\a nul\0 del\x7f cr\r", 19));
  store->SetString("plain", "Grüße");
  std::ostringstream out, err;
  EXPECT_EQ(RunPrefsCommand(*store, std::vector<std::string>{"list"}, out, err), 0);
  EXPECT_EQ(out.str(),
            "Earning\\t5000\\nEarning\t1\n"
            "back\\\\slash\tbell\\x07 nul\\x00 del\\x7f cr\\r\n"
            "plain\tGrüße\n");
}

// The store's own fake disk, refusing every write.
class FullDisk final : public detail::Backend {
 public:
  // The returned text is the reason that the command is expected to repeat in its error output.
  Failure Commit(std::span<const detail::Change>) override { return "database or disk is full"; }
};

TEST(PrefsCommandOnAFullDisk, EveryChangeFailsWithTheReason) {
  const std::vector<std::string> changes[] = {
      {"set", "Earning", "5000"}, {"set-text", "DailyDate", "x"}, {"delete", "Earning"}};
  test::LogCapture log;
  for (const auto& args : changes) {
    // Each change gets its own store, already holding "Earning", so that `delete` has something to
    // remove.
    detail::CachedStore store(detail::ValueMap{{"Earning", 500}}, std::make_unique<FullDisk>());
    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsCommand(store, args, out, err), 1) << args[0];
    EXPECT_THAT(err.str(), HasSubstr("could not be saved: database or disk is full")) << args[0];
  }
}

}  // namespace
}  // namespace engine::prefs
