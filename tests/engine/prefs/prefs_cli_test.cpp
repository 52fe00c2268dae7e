#include "engine/prefs/prefs_cli.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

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
    EXPECT_THAT(err.str(), IsEmpty());
  } else {
    EXPECT_THAT(err.str(), HasSubstr(testCase.errHas));
  }
  EXPECT_EQ(store->List(), testCase.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrefsCommand, ::testing::ValuesIn(kCases), test::CaseName());

}  // namespace
}  // namespace engine::prefs
