// tests/support/death_test: the fixture of the tests that check an assertion stops a caller's
// mistake. Each child runs in a fresh copy of the test program ("threadsafe" style), so threads the
// engine started do not matter; where assertions are compiled out (NDEBUG builds) the tests skip.
//
//   class RefDeathTest : public test::DeathTest {};
//   TEST_F(RefDeathTest, ...) { EXPECT_DEATH(..., "the assertion's message"); }
#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace test {

// Over another fixture (a window, a world) for mistakes that need one: DeathTestOn<GlTest>.
template <class Fixture>
class DeathTestOn : public Fixture {
 protected:
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out in this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Fixture::SetUp();
  }
};

using DeathTest = DeathTestOn<::testing::Test>;

// One mistake and the words its assertion says, for tables of them.
struct Mistake {
  const char* what;
  std::function<void()> make;
  const char* message;
};

}  // namespace test
