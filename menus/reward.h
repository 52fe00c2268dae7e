// menus/reward: one day of the daily reward calendar, as the scene sets it.
#pragma once

#include <cstdint>
#include <string>

struct Reward {
  std::string unit;         // what is paid; shown after the amount, or alone below 1
  std::int32_t reward = 0;  // coins paid for the day; amounts below 1 pay nothing
};
