#pragma once

#include "game/core/Constants.h"
#include "game/core/Singleton.h"

#include <string>
#include <variant>

namespace game
{
// Win counters and best winning times per mode (Easy = DIFFICULTY_NORMAL, Hard, Extreme),
// kept only in the save data. Best times are stored in unrounded milliseconds and read back
// as seconds rounded half up to hundredths.
class ScoreHelper
{
    QUILLO_SINGLETON(ScoreHelper)
  public:
    static constexpr const char* DEFAULT_TIME = "N/A";
    // Seconds in read-back form, or DEFAULT_TIME when the mode has no best time yet.
    using BestTime = std::variant<double, std::string>;

    // A missing counter reads 0 and is put into the in-memory data as 0.
    int GetWinsEasy();
    int GetWinsHard();
    int GetWinsExtreme();
    int GetWins();
    // Each raises the counter by one and saves.
    void AddWinEasy();
    void AddWinHard();
    void AddWinExtreme();

    BestTime GetBestTimeEasy();
    BestTime GetBestTimeHard();
    BestTime GetBestTimeExtreme();

    // Whether `ms` would be a new best time of the difficulty's mode, compared after rounding
    // both to hundredths of a second. False for a difficulty outside the three modes.
    bool IsBestTime(double ms, Difficulty difficulty);
    // Stores `ms` as the mode's best time and saves when it is a new one; false otherwise
    // and for any difficulty outside the three modes (nothing is written then).
    bool SaveBestTime(double ms, Difficulty difficulty);
    bool SaveBestTimeEasy(double ms);
    bool SaveBestTimeHard(double ms);
    bool SaveBestTimeExtreme(double ms);

  private:
    int GetWinsOf(const char* key);
    void AddWinOf(const char* key);
    BestTime GetBestTimeOf(const char* key);
    bool SaveBestTimeOf(const char* key, Difficulty difficulty, double ms);
};
} // namespace game
