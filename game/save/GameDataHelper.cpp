#include "game/save/GameDataHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace game
{
QUILLO_SINGLETON_IMPL(GameDataHelper)

namespace
{
const char* const MODES[] = {"Easy", "Hard", "Extreme"};
const char* const COUNTERS[] = {"Wins", "Lost"};

enum class Kind
{
    Count, // a whole number in 0 ... MAX_COUNT
    Time,  // a best time: a number of ms a match can take (may carry a fraction)
    Boolean,
    String,
    Strings, // array of strings
    Record,  // object; an empty array is the same empty record
    Stats,
};

struct KeySpec
{
    const char* key;
    Kind kind;
};

const KeySpec KEYS[] = {
    {"Stats", Kind::Stats},
    {"WinsEasy", Kind::Count},
    {"WinsHard", Kind::Count},
    {"WinsExtreme", Kind::Count},
    {"BestTimeEasy", Kind::Time},
    {"BestTimeHard", Kind::Time},
    {"BestTimeExtreme", Kind::Time},
    {"Achievements", Kind::Record},
    {"LastRun", Kind::Count},
    {"ContinousPlaying", Kind::Count},
    {"CheckRunEnabled", Kind::Boolean},
    {"GameCenterConnected", Kind::Boolean},
    {"PlayerName", Kind::String},
    {"FacebookInvites", Kind::Strings},
    {"FacebookInvitesComplete", Kind::Boolean},
    {"ExtremeModeTut", Kind::Boolean},
    {"EnableMusic", Kind::Boolean},
    {"EnableSFX", Kind::Boolean},
};

// A count is a whole number; the writer puts it down as an integer, but one written with a
// fraction of zero or an exponent (3.0, 3e0) is the same count. One outside the range of a
// count is clamped into it (in place, as an integer). False for anything else, including a
// number with a fraction.
bool FitCount(nlohmann::json& value)
{
    if (value.is_number_unsigned())
    {
        if (value.get<uint64_t>() > static_cast<uint64_t>(GameDataHelper::MAX_COUNT))
            value = GameDataHelper::MAX_COUNT;
        return true;
    }
    if (value.is_number_integer())
    {
        const int64_t n = value.get<int64_t>();
        if (n < 0)
            value = 0;
        else if (n > GameDataHelper::MAX_COUNT)
            value = GameDataHelper::MAX_COUNT;
        return true;
    }
    if (value.is_number_float())
    {
        const double n = value.get<double>();
        if (std::isnan(n) || (std::isfinite(n) && std::floor(n) != n))
            return false;
        value = static_cast<int>(std::clamp(n, 0.0, static_cast<double>(GameDataHelper::MAX_COUNT)));
        return true;
    }
    return false;
}

// The writer puts an empty map down as an empty array; either is the same empty record.
void EmptyArrayAsObject(nlohmann::json& value)
{
    if (value.is_array() && value.empty())
        value = nlohmann::json::object();
}

// Repairs a Stats tree in place; false when something in it had the wrong type. Missing
// modes and counters are not damage: CompleteStats fills them on every GetData.
bool RepairStats(nlohmann::json& stats)
{
    bool intact = true;
    for (const char* mode : MODES)
    {
        auto it = stats.find(mode);
        if (it == stats.end())
            continue;
        EmptyArrayAsObject(*it);
        if (!it->is_object())
        {
            *it = nlohmann::json::object();
            intact = false;
            continue;
        }
        for (const char* counter : COUNTERS)
        {
            auto value = it->find(counter);
            if (value != it->end() && !FitCount(*value))
            {
                *value = 0;
                intact = false;
            }
        }
    }
    return intact;
}

// Puts every known key that has the wrong JSON type back to its default (absent, or zero
// inside Stats) and returns the names of the keys it changed.
std::vector<std::string> RepairKnownKeys(nlohmann::json& data)
{
    std::vector<std::string> repaired;
    for (const KeySpec& spec : KEYS)
    {
        auto it = data.find(spec.key);
        if (it == data.end())
            continue;
        // A null means nothing was ever stored; it reads as absent.
        if (it->is_null())
        {
            data.erase(it);
            continue;
        }
        bool fits = true;
        switch (spec.kind)
        {
        case Kind::Count:
            fits = FitCount(*it);
            break;
        case Kind::Time:
            // No match is won in no time or after its clock ran out: such a "best" could
            // never be beaten (and shows as a number of any length).
            fits =
                it->is_number() && it->get<double>() > 0 && it->get<double>() <= GameDataHelper::MAX_TIME_MS;
            break;
        case Kind::Boolean:
            fits = it->is_boolean();
            break;
        case Kind::String:
            fits = it->is_string();
            break;
        case Kind::Strings:
            // An empty list written as an empty map is the same empty list.
            if (it->is_object() && it->empty())
                *it = nlohmann::json::array();
            fits = it->is_array();
            for (const auto& element : *it)
                fits = fits && element.is_string();
            break;
        case Kind::Record:
            EmptyArrayAsObject(*it);
            fits = it->is_object();
            break;
        case Kind::Stats:
            EmptyArrayAsObject(*it);
            fits = it->is_object();
            if (fits && !RepairStats(*it))
                repaired.push_back(spec.key);
            break;
        }
        if (!fits)
        {
            data.erase(it);
            repaired.push_back(spec.key);
        }
    }
    return repaired;
}

void CompleteStats(nlohmann::json& data)
{
    nlohmann::json& stats = data["Stats"];
    if (!stats.is_object())
        stats = nlohmann::json::object();
    for (const char* mode : MODES)
    {
        nlohmann::json& record = stats[mode];
        if (!record.is_object())
            record = nlohmann::json::object();
        for (const char* counter : COUNTERS)
            if (!record.contains(counter))
                record[counter] = 0;
    }
}
} // namespace

DataObject& GameDataHelper::GetData()
{
    if (!mDataObject)
    {
        if (!JsonHelper::IsLoaded())
            JsonHelper::Load();
        std::string text;
        mDataObject = JsonHelper::Get().Load(DATAFILE, &text);
        std::vector<std::string> repaired = RepairKnownKeys(mDataObject->Data);
        if (!repaired.empty())
        {
            // The repaired values would be gone with the next save; keep the file as it was.
            std::string copy = JsonHelper::Get().KeepDamagedCopy(DATAFILE, text);
            std::string keys;
            for (const std::string& key : repaired)
                keys += (keys.empty() ? "" : ", ") + key;
            std::cerr << "quillomat: " << DATAFILE << " has values of the wrong type under " << keys
                      << "; using their defaults"
                      << (copy.empty() ? " (could not copy the file aside)"
                                       : " (the original file is kept as " + copy + ")")
                      << std::endl;
        }
    }
    CompleteStats(mDataObject->Data);
    return *mDataObject;
}

int GameDataHelper::CountOf(const nlohmann::json& value)
{
    if (!value.is_number())
        return 0;
    nlohmann::json count = value;
    return FitCount(count) ? count.get<int>() : 0;
}

int GameDataHelper::Increased(int count)
{
    return count >= MAX_COUNT ? MAX_COUNT : std::max(count, 0) + 1;
}
} // namespace game
