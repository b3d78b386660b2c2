#pragma once

#include "services/AnalyticsClient.h"
#include "services/local/EventQueue.h"
#include "services/local/HttpTransport.h"

#include "engine/core/Handle.h"
#include "engine/platform/RecordFile.h"

#include <filesystem>
#include <memory>
#include <string>

namespace services
{
// Keeps every event in an on-disk queue (EventQueue) and, when a collector address is set,
// posts them in batches over HTTP(S): a JSON array of events, signed with the base64 of its
// HMAC-SHA256 under the secret key in the Authorization header. Delivery runs on the
// platform's HttpTransport (libcurl's multi interface, or the browser's fetch), polled from
// an engine timer while a batch is on its way and otherwise
// woken only when a delivery is due, so a frame never waits on the network and a program at
// rest is not woken for it. A batch is dropped from the queue only on a 2xx answer; any failure
// leaves it queued and the next attempt waits, doubling from RetryInitialMs up to
// RetryMaxMs (engine clock).
class DesktopAnalyticsClient : public AnalyticsClient
{
  public:
    struct Options
    {
        std::filesystem::path queueFile;
        std::filesystem::path userIdFile; // keeps the anonymous user id across runs
        std::string collectorUrl;         // http:// or https://; empty keeps events only
        size_t batchSize = 50;
        double retryInitialMs = 2000;
        double retryMaxMs = 5 * 60 * 1000;
        long requestTimeoutMs = 20000;
        std::string platform = "linux"; // each event's "platform"
    };

    explicit DesktopAnalyticsClient(Options options);
    ~DesktopAnalyticsClient() override;
    DesktopAnalyticsClient(const DesktopAnalyticsClient&) = delete;
    DesktopAnalyticsClient& operator=(const DesktopAnalyticsClient&) = delete;

    void Start(const std::string& gameKey, const std::string& secretKey, const std::string& build) override;
    void Event(const std::string& category, const nlohmann::json& fields) override;

    // The user id record: 32 hex digits and a line break; anything else is damage.
    static const engine::RecordFile::Format& UserIdFormat();
    static bool IsUserId(const std::string& text);
    // Whether a queued line is an event this client made: what Event adds to every one (the
    // category, the user's and session's ids, the platform, the client's time and the
    // event's id) with its type.
    static bool IsEvent(const nlohmann::json& event);
    const std::string& UserId() const { return mUserId; }

    // One poll of the delivery; the timer calls it, tests may too.
    void Poll();
    size_t QueuedCount() const { return mQueue.Size(); }
    bool IsDelivering() const;
    // Engine time before which no new delivery starts (0 when none failed lately).
    double NextAttemptMs() const { return mNextAttemptMs; }
    // The transport's result code of the last finished delivery (0 = the transfer
    // completed; libcurl's codes on the desktop).
    int LastTransferResult() const { return mLastResult; }

  private:
    void BeginDelivery();
    void FinishDelivery(bool delivered);
    // Sets the timer for the next poll: soon while a batch is on its way, at the next
    // attempt while events wait, none otherwise.
    void Arm();

    Options mOptions;
    EventQueue mQueue;
    bool mStarted = false;
    std::string mGameKey, mSecretKey, mBuild;
    std::string mUserId, mSessionId;
    int64_t mEventCounter = 0;

    std::unique_ptr<HttpTransport> mTransport; // none without a collector
    size_t mBatchCount = 0;                    // events of the batch on the way
    double mNextAttemptMs = 0;
    double mBackoffMs = 0;
    int mLastResult = 0;
    engine::TimerHandle mTimer;
    double mTimerDueMs = -1; // engine time the timer is set for, -1 when none
};
} // namespace services
