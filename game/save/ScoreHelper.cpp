/*
 * Keeps win counters and best times per difficulty directly in the JSON data that GameDataHelper
 * hands out, with no copy of its own. The per-mode methods choose a key and pass it to the shared
 * private methods. A finished match's time goes through SaveBestTime to IsBestTime, which compares
 * it with the stored record; a better one replaces that record and is saved at once.
 */
#include "game/save/ScoreHelper.h"

#include "game/core/Constants.h"
#include "game/save/GameDataHelper.h"
#include "game/core/Helper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game
{
QUILLO_SINGLETON_IMPL(ScoreHelper)

namespace
{
// These strings must match the ones passed by SaveBestTimeEasy, SaveBestTimeHard and
// SaveBestTimeExtreme: the comparison reads under this key, while the write uses theirs.
const char* BestTimeKey(Difficulty difficulty)
{
    switch (difficulty)
    {
    case DIFFICULTY_NORMAL:
        return "BestTimeEasy";
    case DIFFICULTY_HARD:
        return "BestTimeHard";
    case DIFFICULTY_EXTREME:
        return "BestTimeExtreme";
    default:
        return nullptr;
    }
}

// A whole number of milliseconds goes into the file without a fraction ("23444", not
// "23444.0"); anything else is kept exactly as passed.
nlohmann::json StoredMs(double ms)
{
    // Below 9.0e15 a double holds whole numbers exactly, so the cast to int64_t loses nothing;
    // infinity passes the floor test but fails the limit.
    if (std::floor(ms) == ms && std::fabs(ms) < 9.0e15)
        return static_cast<int64_t>(ms);
    return ms;
}
} // namespace

int ScoreHelper::GetWinsOf(const char* key)
{
    nlohmann::json& data = GameDataHelper::Get().GetData().Data;
    auto it = data.find(key);
    // A value of another type counts as missing and is overwritten with 0, in memory only until
    // something saves.
    if (it == data.end() || !it->is_number())
    {
        data[key] = 0;
        return 0;
    }
    return GameDataHelper::CountOf(*it);
}

void ScoreHelper::AddWinOf(const char* key)
{
    const int wins = GameDataHelper::Increased(GetWinsOf(key));
    DataObject& save = GameDataHelper::Get().GetData();
    save.Data[key] = wins;
    save.Save();
}

int ScoreHelper::GetWinsEasy()
{
    return GetWinsOf("WinsEasy");
}
int ScoreHelper::GetWinsHard()
{
    return GetWinsOf("WinsHard");
}
int ScoreHelper::GetWinsExtreme()
{
    return GetWinsOf("WinsExtreme");
}
// Starting the sum with a 64-bit operand makes both additions 64-bit, so three large counts cannot
// overflow int before the cap.
int ScoreHelper::GetWins()
{
    // Each count may be at its limit; the total stops there too.
    const int64_t total = int64_t{GetWinsExtreme()} + GetWinsHard() + GetWinsEasy();
    return static_cast<int>(std::min<int64_t>(total, GameDataHelper::MAX_COUNT));
}
void ScoreHelper::AddWinEasy()
{
    AddWinOf("WinsEasy");
}
void ScoreHelper::AddWinHard()
{
    AddWinOf("WinsHard");
}
void ScoreHelper::AddWinExtreme()
{
    AddWinOf("WinsExtreme");
}

ScoreHelper::BestTime ScoreHelper::GetBestTimeOf(const char* key)
{
    const nlohmann::json& data = GameDataHelper::Get().GetData().Data;
    auto it = data.find(key);
    // Unlike the counters, a missing or non-numeric time is left as it is and nothing is written.
    if (it == data.end() || !it->is_number())
        return std::string(DEFAULT_TIME);
    return Helper::FormatTimeSecs(it->get<double>());
}

ScoreHelper::BestTime ScoreHelper::GetBestTimeEasy()
{
    return GetBestTimeOf("BestTimeEasy");
}
ScoreHelper::BestTime ScoreHelper::GetBestTimeHard()
{
    return GetBestTimeOf("BestTimeHard");
}
ScoreHelper::BestTime ScoreHelper::GetBestTimeExtreme()
{
    return GetBestTimeOf("BestTimeExtreme");
}

bool ScoreHelper::IsBestTime(double ms, Difficulty difficulty)
{
    const char* key = BestTimeKey(difficulty);
    if (!key)
        return false;
    // With 23444 ms stored this is 23.44, so 23441 ms, also 23.44, is refused and 23434 ms, 23.43,
    // is accepted.
    BestTime current = GetBestTimeOf(key);
    if (!std::holds_alternative<double>(current))
        return true;
    // Both sides in read-back form: a time that rounds to the record's hundredth is no new best.
    return Helper::FormatTimeSecs(ms) < std::get<double>(current);
}

bool ScoreHelper::SaveBestTimeOf(const char* key, Difficulty difficulty, double ms)
{
    if (!IsBestTime(ms, difficulty))
        return false;
    DataObject& save = GameDataHelper::Get().GetData();
    save.Data[key] = StoredMs(ms);
    save.Save();
    return true;
}

bool ScoreHelper::SaveBestTimeEasy(double ms)
{
    return SaveBestTimeOf("BestTimeEasy", DIFFICULTY_NORMAL, ms);
}
bool ScoreHelper::SaveBestTimeHard(double ms)
{
    return SaveBestTimeOf("BestTimeHard", DIFFICULTY_HARD, ms);
}
bool ScoreHelper::SaveBestTimeExtreme(double ms)
{
    return SaveBestTimeOf("BestTimeExtreme", DIFFICULTY_EXTREME, ms);
}

bool ScoreHelper::SaveBestTime(double ms, Difficulty difficulty)
{
    switch (difficulty)
    {
    case DIFFICULTY_NORMAL:
        return SaveBestTimeEasy(ms);
    case DIFFICULTY_HARD:
        return SaveBestTimeHard(ms);
    case DIFFICULTY_EXTREME:
        return SaveBestTimeExtreme(ms);
    // These are the difficulties for which BestTimeKey returns null; a new mode needs a case in
    // both switches.
    default:
        return false;
    }
}
} // namespace game
