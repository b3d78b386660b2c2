#include "services/NotificationCenter.h"

#include "engine/platform/RecordFile.h"
#include "engine/system/Engine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace services
{
namespace
{
// MAX_PENDING reminders of a few hundred bytes; anything far larger is not our record.
const engine::RecordFile::Format FORMAT{"notifications.json", 64 * 1024, 3};
// The calendar can move on while the engine's clock stands still (the program suspended, the
// computer asleep): a wait is never armed for longer than this, and then measured again.
constexpr double LONGEST_WAIT_MS = 60'000;

// A whole number from the record, clamped into `lo` ... `hi`; none for any other value.
std::optional<int64_t> WholeNumber(const nlohmann::json& value, int64_t lo, int64_t hi)
{
    if (value.is_number_unsigned())
        return value.get<uint64_t>() > static_cast<uint64_t>(hi) ? hi : std::max(lo, value.get<int64_t>());
    if (value.is_number_integer())
        return std::clamp(value.get<int64_t>(), lo, hi);
    return std::nullopt;
}

// The record's shape: a whole "badge" and at most MAX_PENDING entries under "scheduled",
// each with a whole "at", text "alert" and "sound" and a whole "badge". A key may be
// missing (it takes its default); one of another type, or more entries, is damage.
bool CheckRecord(const nlohmann::json& record)
{
    if (const auto it = record.find("badge"); it != record.end() && !WholeNumber(*it, 0, INT_MAX))
        return false;
    const auto scheduled = record.find("scheduled");
    if (scheduled == record.end())
        return true;
    if (!scheduled->is_array() || scheduled->size() > NotificationCenter::MAX_PENDING)
        return false;
    for (const auto& item : *scheduled)
    {
        if (!item.is_object())
            return false;
        const auto at = item.find("at");
        if (at == item.end() || !WholeNumber(*at, INT64_MIN, INT64_MAX))
            return false;
        for (const char* key : {"alert", "sound"})
            if (const auto it = item.find(key); it != item.end() && !it->is_string())
                return false;
        if (const auto it = item.find("badge"); it != item.end() && !WholeNumber(*it, INT_MIN, INT_MAX))
            return false;
    }
    return true;
}
} // namespace

NotificationCenter::NotificationCenter(std::filesystem::path file) : mFile(std::move(file))
{
    if (engine::HasCurrent())
        mEngine = &engine::Current();
    Read();
    Arm();
}

NotificationCenter::~NotificationCenter()
{
    // Tests may drop the engine first; its timers went with it.
    if (engine::HasCurrent() && &engine::Current() == mEngine)
        mTimer.Cancel();
}

void NotificationCenter::Arm()
{
    if (!mEngine)
        return;
    mTimer.Cancel();
    if (mPending.empty())
        return;
    // Due on the first frame whose clock reading, in whole seconds, reaches the entry's time.
    const engine::Clock& clock = mEngine->GetClock();
    const double now = clock.NowMs();
    const double intoSecond = now - 1000 * std::floor(now / 1000);
    const double delay =
        (double(mPending.front().dueSeconds) - double(clock.TimeSeconds())) * 1000 - intoSecond;
    mTimer = mEngine->GetTimers().After(std::clamp(delay, 0.0, LONGEST_WAIT_MS),
                                        [this]
                                        {
                                            mTimer = {};
                                            Poll();
                                        });
}

int64_t NotificationCenter::Now() const
{
    return mEngine ? mEngine->GetClock().TimeSeconds() : 0;
}

void NotificationCenter::SetBadge(int number)
{
    mBadge = number;
    Write();
}

void NotificationCenter::CancelAll()
{
    mPending.clear();
    Write();
    Arm();
}

engine::Status NotificationCenter::Schedule(int64_t inSeconds, const LocalNotification& notification)
{
    if (inSeconds < 0)
        return engine::Error{"a notification cannot be due in the past"};
    // A platform keeps a bounded number of pending notifications; so does the record.
    if (mPending.size() >= MAX_PENDING)
        return engine::Error{"already " + std::to_string(MAX_PENDING) + " notifications are pending"};
    const int64_t now = Now();
    // The clock may read before 1970 (a negative now); far ahead saturates at the latest time.
    int64_t due = 0;
    if (__builtin_add_overflow(now, inSeconds, &due))
        due = INT64_MAX;
    ScheduledNotification entry{due, notification};
    // After every entry due at the same time, so equal times keep the order they came in.
    const auto at =
        std::upper_bound(mPending.begin(), mPending.end(), entry.dueSeconds,
                         [](int64_t due, const ScheduledNotification& e) { return due < e.dueSeconds; });
    mPending.insert(at, std::move(entry));
    Write();
    Arm();
    return {};
}

void NotificationCenter::Poll()
{
    // Everything due is taken off before anyone hears of it: a listener may schedule or
    // cancel, and what it schedules arrives on a later frame at the earliest, as a timer made
    // during a frame does.
    const int64_t now = Now();
    const auto due =
        std::find_if(mPending.begin(), mPending.end(), [now](const auto& e) { return e.dueSeconds > now; });
    if (due == mPending.begin())
    {
        Arm();
        return;
    }
    std::vector<ScheduledNotification> arrived(std::make_move_iterator(mPending.begin()),
                                               std::make_move_iterator(due));
    mPending.erase(mPending.begin(), due);
    Write();
    Arm();
    for (const auto& entry : arrived)
    {
        Present(entry.notification);
        if (mListener)
        {
            const Listener listener = mListener;
            listener(entry.notification);
        }
    }
}

// A missing or damaged record is an empty one: the game replaces the schedule at every start.
void NotificationCenter::Read()
{
    if (mFile.empty())
        return;
    const auto loaded = engine::RecordFile::Load(mFile, FORMAT, &CheckRecord);
    const nlohmann::json& record = loaded.data;
    if (const auto it = record.find("badge"); it != record.end())
        mBadge = static_cast<int>(*WholeNumber(*it, 0, INT_MAX));
    if (const auto it = record.find("scheduled"); it != record.end())
        for (const auto& item : *it)
        {
            ScheduledNotification entry;
            entry.dueSeconds = *WholeNumber(item["at"], INT64_MIN, INT64_MAX);
            entry.notification.alert = item.value("alert", std::string());
            entry.notification.sound = item.value("sound", std::string());
            if (const auto badge = item.find("badge"); badge != item.end())
                entry.notification.badge = static_cast<int>(*WholeNumber(*badge, INT_MIN, INT_MAX));
            mPending.push_back(std::move(entry));
        }
    std::stable_sort(mPending.begin(), mPending.end(),
                     [](const auto& a, const auto& b) { return a.dueSeconds < b.dueSeconds; });

    // Everything already due arrived while the program was not running: taken off at once.
    const int64_t now = Now();
    const auto due =
        std::find_if(mPending.begin(), mPending.end(), [now](const auto& e) { return e.dueSeconds > now; });
    if (due == mPending.begin())
        return;
    mBadge = std::prev(due)->notification.badge;
    mPending.erase(mPending.begin(), due);
    Write();
}

// Replaced as a whole through a temporary file, never through a planted link; a record that
// cannot be written keeps this run's schedule in memory, and the caller never hears of it.
void NotificationCenter::Write() const
{
    if (mFile.empty())
        return;
    nlohmann::json scheduled = nlohmann::json::array();
    for (const auto& e : mPending)
        scheduled.push_back({{"at", e.dueSeconds},
                             {"alert", e.notification.alert},
                             {"badge", e.notification.badge},
                             {"sound", e.notification.sound}});
    const nlohmann::json record = {{"badge", mBadge}, {"scheduled", std::move(scheduled)}};
    static_cast<void>(engine::RecordFile::Save(mFile, record, FORMAT, 0644));
}

const engine::RecordFile::Format& NotificationCenter::Format()
{
    return FORMAT;
}
} // namespace services
