// menus/debug_switches: what the command line may turn on in the menus for a tester. The
// application provides it as a world service (world.Provide<menus::DebugSwitches>(&switches));
// without it every switch is off, as in the shipped game.
#pragma once

namespace menus {

struct DebugSwitches {
  bool calendarDebug = false;  // shows the daily reward calendar's debug panel (--calendar-debug)
};

}  // namespace menus
