// The preference store's assertions against a caller's mistakes stop the program with their message.
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/detail/cached_store.h"
#include "engine/prefs/prefs.h"
#include "tests/support/death_test.h"

namespace {

using engine::prefs::detail::CachedStore;

class PrefsDeathTest : public test::DeathTest {};

TEST_F(PrefsDeathTest, EachMistakeStopsWithItsMessage) {
  const test::Mistake mistakes[] = {
      {"a store with no file name", [] { (void)engine::prefs::OpenSqliteStore({}); }, "needs a file name"},
      {"a transaction outliving its store",
       [] {
         // The store has to live on the heap so that it can be destroyed while the local
         // `transaction`, which refers to it, is still in scope.
         auto store = std::make_unique<CachedStore>(engine::prefs::detail::ValueMap{}, nullptr);
         const engine::prefs::Transaction transaction(*store);
         store.reset();
       },
       "a Transaction outlived its store"},
  };
  // EXPECT_DEATH runs `make` in a child process, so the end of one program does not keep the next
  // mistake from being tried.
  for (const test::Mistake& mistake : mistakes) EXPECT_DEATH(mistake.make(), mistake.message) << mistake.what;
}

}  // namespace
