#pragma once

#include "services/LocalNotificationClient.h"

#include "engine/core/Handle.h"
#include "engine/platform/RecordFile.h"

#include <filesystem>

namespace engine
{
class Runtime;
}

namespace services
{
// Local notifications kept by the program itself, in a record of the documents folder
// ({"badge": N, "scheduled": [{"at", "alert", "badge", "sound"}, ...]}), so that what one run
// schedules is what the next run finds and replaces. While the program runs, a notification
// arrives on the first frame at or after its time (a timer wakes the program for it): it is taken off the
// record, presented, and handed to the listener. Notifications whose time passed while the program was not
// running arrived then, as a phone would deliver them: the record drops them when it is read
// and the badge shows the number of the last of them. The record is read through
// engine::RecordFile: a damaged one (more than MAX_PENDING entries among the ways) is put aside.
class NotificationCenter : public LocalNotificationClient
{
  public:
    // At most this many notifications wait at once (as on the phones that hold 64); Schedule
    // refuses more. The game schedules six.
    static constexpr size_t MAX_PENDING = 64;
    // The record's limits (size cap, depth).
    static const engine::RecordFile::Format& Format();

    // `file` is the record; an empty path keeps everything in memory. Uses the current
    // engine's clock and frame listeners, which must outlive this object.
    explicit NotificationCenter(std::filesystem::path file);
    ~NotificationCenter() override;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    std::optional<int> Badge() const override { return mBadge; }
    void SetBadge(int number) override;
    void CancelAll() override;
    engine::Status Schedule(int64_t inSeconds, const LocalNotification& notification) override;
    std::vector<ScheduledNotification> Pending() const override { return mPending; }
    void SetListener(Listener listener) override { mListener = std::move(listener); }
    std::optional<nlohmann::json> LaunchNotification() const override { return mLaunch; }

    // The notification that launched this run (none on the desktop, where nothing can).
    void SetLaunchNotification(std::optional<nlohmann::json> notification)
    {
        mLaunch = std::move(notification);
    }
    // Delivers every notification that is due now; a timer set for the earliest one calls it.
    void Poll();

  protected:
    // Shows an arrived notification to the player; by default nothing is shown.
    virtual void Present(const LocalNotification&) {}

  private:
    void Read();
    void Write() const;
    int64_t Now() const;
    // Sets the timer for the earliest pending notification (none when nothing is pending).
    void Arm();

    std::filesystem::path mFile;
    engine::Runtime* mEngine = nullptr;
    engine::TimerHandle mTimer;
    int mBadge = 0;
    std::vector<ScheduledNotification> mPending; // earliest first
    Listener mListener;
    std::optional<nlohmann::json> mLaunch;
};
} // namespace services
