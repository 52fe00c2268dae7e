/*
 * Counts calls and raises SIGKILL on the one whose number the environment gives; without the test
 * hooks the function is empty.
 */
#include "engine/prefs/detail/kill_hook.h"

#ifdef STOMPTOWN_TEST_HOOKS
#include <signal.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#endif

namespace engine::prefs::detail {

#ifdef STOMPTOWN_TEST_HOOKS

namespace {

long KillAt() {
  const char* text = std::getenv("STOMPTOWN_KILL_AT_WRITE");
  long at = 0;
  // Text that does not start with a number leaves at 0, which keeps the hook off.
  if (text) std::from_chars(text, text + std::strlen(text), at);
  return at;
}

}  // namespace

void CountWriteForKillTests() {
  static const long killAt = KillAt();
  static long written = 0;
  if (killAt > 0 && ++written == killAt) raise(SIGKILL);
}

#else

void CountWriteForKillTests() {}

#endif

}  // namespace engine::prefs::detail
