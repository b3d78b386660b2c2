#pragma once

#include "game/core/Singleton.h"
#include "game/save/JsonHelper.h"

#include <optional>

namespace game
{
// The game's one save data object, read once per run from DATAFILE.
//
// Keys (top level of Data; a missing key takes its default where it is read):
//   Stats {"Easy"|"Hard"|"Extreme": {"Wins": n, "Lost": n}}   (always complete after GetData)
//   WinsEasy, WinsHard, WinsExtreme (numbers), BestTimeEasy, BestTimeHard, BestTimeExtreme (ms),
//   Achievements {key: true}, LastRun (day of year), ContinousPlaying (number),
//   CheckRunEnabled, GameCenterConnected (bools), PlayerName (string),
//   FacebookInvites [strings], FacebookInvitesComplete, ExtremeModeTut, EnableMusic, EnableSFX (bools).
// Never write null under a key: leave it absent instead.
class GameDataHelper
{
    QUILLO_SINGLETON(GameDataHelper)
  public:
    static constexpr const char* DATAFILE = "quillomat.txt";

    // Loads the file on the first call; the same object afterwards. Every call makes sure
    // that Stats holds all three modes (in memory only). Hold the reference only for the
    // length of one operation; change Data in place and call Save() right after.
    DataObject& GetData();

    // Counts (wins, losses, the streak, the day of the last run) are whole numbers in
    // 0 ... MAX_COUNT. Loading clamps a count outside that range into it and takes a whole
    // number written as a float (3.0, 3e0, 1e12) as that count; a count with a fraction is
    // of the wrong type and takes its default.
    static constexpr int MAX_COUNT = 2147483647;
    // A best time is more than 0 and at most the match clock (ms); any other is of the wrong
    // type and taken as none.
    static constexpr double MAX_TIME_MS = 120000;
    // The count that `value` holds (clamped); 0 for a missing value or one with a fraction.
    static int CountOf(const nlohmann::json& value);
    // `count` plus one, stopping at MAX_COUNT.
    static int Increased(int count);

  private:
    std::optional<DataObject> mDataObject;
};
} // namespace game
