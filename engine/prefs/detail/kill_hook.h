// engine/prefs/detail/kill_hook: a crash on demand, for the tests that kill the game at each write.
//
// In a build with STOMPTOWN_TEST_HOOKS, STOMPTOWN_KILL_AT_WRITE=N in the environment makes the
// process kill itself (SIGKILL, as a crash or a power-off would stop it) right after the N-th row
// the store hands to SQLite (counted from 1 over the whole process), before anything else runs.
// Without the variable, or in a build without the hooks, it counts nothing and costs nothing.
#pragma once

namespace engine::prefs::detail {

void CountWriteForKillTests();

}  // namespace engine::prefs::detail
