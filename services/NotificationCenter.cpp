#include "services/NotificationCenter.h"

#include "engine/core/Engine.h"
#include "engine/platform/SafeFile.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <system_error>

namespace services
{
namespace
{
// Six reminders take a few hundred bytes; anything far larger is not our record.
constexpr size_t MAX_RECORD_BYTES = 1024 * 1024;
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
    const double delay = double(mPending.front().dueSeconds - clock.TimeSeconds()) * 1000 - intoSecond;
    mTimer = mEngine->GetTimers().After(std::max(0.0, delay), [this] {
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

bool NotificationCenter::Schedule(int64_t inSeconds, const LocalNotification& notification)
{
    if (inSeconds < 0)
        return false;
    ScheduledNotification entry{Now() + inSeconds, notification};
    // After every entry due at the same time, so equal times keep the order they came in.
    const auto at =
        std::upper_bound(mPending.begin(), mPending.end(), entry.dueSeconds,
                         [](int64_t due, const ScheduledNotification& e) { return due < e.dueSeconds; });
    mPending.insert(at, std::move(entry));
    Write();
    Arm();
    return true;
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
    const auto read = engine::SafeFile::Read(mFile, MAX_RECORD_BYTES, engine::SafeFile::Links::Refuse);
    if (read.status != engine::SafeFile::Status::Ok)
        return;
    const auto record = nlohmann::json::parse(read.text, nullptr, false);
    if (!record.is_object())
        return;
    if (const auto it = record.find("badge"); it != record.end() && it->is_number_integer())
        mBadge = it->get<int>();
    if (const auto it = record.find("scheduled"); it != record.end() && it->is_array())
        for (const auto& item : *it)
        {
            if (!item.is_object() || !item.value("at", nlohmann::json()).is_number_integer())
                continue;
            ScheduledNotification entry;
            entry.dueSeconds = item["at"].get<int64_t>();
            const auto text = [&](const char* key) {
                return item.contains(key) && item[key].is_string() ? item[key].get<std::string>()
                                                                   : std::string();
            };
            entry.notification.alert = text("alert");
            entry.notification.sound = text("sound");
            if (item.contains("badge") && item["badge"].is_number_integer())
                entry.notification.badge = item["badge"].get<int>();
            mPending.push_back(std::move(entry));
        }
    std::stable_sort(mPending.begin(), mPending.end(),
                     [](const auto& a, const auto& b) { return a.dueSeconds < b.dueSeconds; });

    const int64_t now = Now();
    bool arrivedMeanwhile = false;
    while (!mPending.empty() && mPending.front().dueSeconds <= now)
    {
        mBadge = mPending.front().notification.badge;
        mPending.erase(mPending.begin());
        arrivedMeanwhile = true;
    }
    if (arrivedMeanwhile)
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
    engine::SafeFile::Replace(mFile,
                              record.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}
} // namespace services
