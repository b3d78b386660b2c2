#pragma once

#include "game/core/Singleton.h"

namespace game
{
// The daily-play streak: counts the calendar days in a row with a start of the game and
// awards the five-day and two-week achievements.
class AppStatsHelper
{
    QUILLO_SINGLETON(AppStatsHelper)
  public:
    // Once per start of the application (not on return from the background). Only the day
    // of the year is kept, so across the turn of the year only day 365 followed by day 1
    // counts as the next day.
    void CheckRuns();
};
} // namespace game
