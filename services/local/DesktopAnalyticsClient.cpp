#include "services/local/DesktopAnalyticsClient.h"

#include "services/local/Signing.h"

#include "engine/system/Engine.h"

#include "engine/platform/RecordFile.h"

#include <algorithm>
#include <cctype>

namespace services
{
namespace
{
// The id and a line break, as written; a line break may be missing.
bool IsUserIdRecord(const std::string& text)
{
    if (text.size() < 32 || text.size() > 33 || (text.size() == 33 && text[32] != '\n'))
        return false;
    for (size_t i = 0; i < 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

std::string LoadOrMakeUserId(const std::filesystem::path& file)
{
    if (file.empty())
        return RandomHex32();
    const auto loaded =
        engine::RecordFile::LoadText(file, DesktopAnalyticsClient::UserIdFormat(), &IsUserIdRecord);
    if (loaded.outcome == engine::RecordFile::Outcome::Read)
        return loaded.text.substr(0, 32);
    const std::string id = RandomHex32();
    // Without a kept id the next run makes another; the storage's failure is told to the
    // player (FolderAccess).
    static_cast<void>(engine::SafeFile::Replace(file, id + "\n", 0600));
    return id;
}

} // namespace

const engine::RecordFile::Format& DesktopAnalyticsClient::UserIdFormat()
{
    static const engine::RecordFile::Format format{"analytics-user", 64};
    return format;
}

bool DesktopAnalyticsClient::IsUserId(const std::string& text)
{
    return IsUserIdRecord(text);
}

bool DesktopAnalyticsClient::IsEvent(const nlohmann::json& event)
{
    if (!event.is_object())
        return false;
    const auto string = [&](const char* key)
    {
        const auto it = event.find(key);
        return it != event.end() && it->is_string();
    };
    for (const char* key : {"category", "user_id", "session_id", "platform", "event_uuid"})
        if (!string(key))
            return false;
    const auto time = event.find("client_ts");
    const auto build = event.find("build");
    return time != event.end() && time->is_number() &&
           (build == event.end() || build->is_string() || build->is_null());
}

DesktopAnalyticsClient::DesktopAnalyticsClient(Options options)
    : mOptions(std::move(options)), mQueue(mOptions.queueFile, &IsEvent)
{
    mUserId = LoadOrMakeUserId(mOptions.userIdFile);
    mSessionId = RandomHex32();
    if (!mOptions.collectorUrl.empty())
        mTransport = MakeHttpTransport();
}

DesktopAnalyticsClient::~DesktopAnalyticsClient()
{
    if (engine::HasCurrent())
        mTimer.Cancel();
}

void DesktopAnalyticsClient::Start(const std::string& gameKey, const std::string& secretKey,
                                   const std::string& build)
{
    // The key goes into a header line: a line break in a settings value must not add headers.
    mGameKey.clear();
    for (char c : gameKey)
        if (c != '\r' && c != '\n')
            mGameKey += c;
    mSecretKey = secretKey;
    mBuild = build;
    mStarted = true;
    Arm();
}

void DesktopAnalyticsClient::Event(const std::string& category, const nlohmann::json& fields)
{
    // What the service adds to each event; the keys themselves never go into the queue.
    nlohmann::json event = fields.is_object() ? fields : nlohmann::json::object();
    event["category"] = category;
    event["user_id"] = mUserId;
    event["session_id"] = mSessionId;
    event["session_event"] = ++mEventCounter;
    event["build"] = mBuild.empty() ? nlohmann::json(nullptr) : nlohmann::json(mBuild);
    event["platform"] = mOptions.platform;
    event["client_ts"] = engine::HasCurrent() ? engine::Current().GetClock().TimeSeconds() : 0;
    event["event_uuid"] = RandomHex32();
    // An event the file does not take stays queued in memory and goes out all the same; the
    // storage's failure is told to the player (FolderAccess).
    static_cast<void>(mQueue.Push(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
    Arm();
}

void DesktopAnalyticsClient::Arm()
{
    if (!mTransport || !engine::HasCurrent())
        return;
    engine::Runtime& engine = engine::Current();
    const double now = engine.GetClock().NowMs();
    double due = -1;
    if (mTransport->Running())
    {
        // The transport says when it next needs a call (libcurl's timeout); a transfer
        // waiting on the network is looked at every few frames.
        const long ms = mTransport->NextPollMs();
        due = now + std::clamp(ms < 0 ? 50.0 : double(ms), 10.0, 50.0);
    }
    else if (mStarted && !mQueue.Empty())
        due = std::max(now, mNextAttemptMs);
    if (due == mTimerDueMs && mTimer)
        return;
    mTimer.Cancel();
    mTimerDueMs = due;
    if (due < 0)
        return;
    mTimer = engine.GetTimers().After(due - now,
                                      [this]
                                      {
                                          mTimer = {};
                                          mTimerDueMs = -1;
                                          Poll();
                                      });
}

void DesktopAnalyticsClient::Poll()
{
    if (!mTransport)
        return;
    if (mTransport->Running())
    {
        if (const auto delivered = mTransport->Poll())
        {
            mLastResult = mTransport->LastResult();
            FinishDelivery(*delivered);
        }
        Arm();
        return;
    }
    if (mStarted && !mQueue.Empty() &&
        !(engine::HasCurrent() && engine::Current().GetClock().NowMs() < mNextAttemptMs))
        BeginDelivery();
    Arm();
}

bool DesktopAnalyticsClient::IsDelivering() const
{
    return mTransport && mTransport->Running();
}

void DesktopAnalyticsClient::BeginDelivery()
{
    mBatchCount = std::min(mOptions.batchSize, mQueue.Size());
    HttpTransport::Post post;
    post.url = mOptions.collectorUrl;
    post.body = mQueue.FrontBatch(mBatchCount);
    post.headers = {{"Content-Type", "application/json"},
                    {"Authorization", HmacSha256Base64(mSecretKey, post.body)},
                    {"X-Game-Key", mGameKey}};
    post.timeoutMs = mOptions.requestTimeoutMs;
    if (!mTransport->Begin(post))
        FinishDelivery(false);
}

void DesktopAnalyticsClient::FinishDelivery(bool delivered)
{
    const size_t count = mBatchCount;
    mBatchCount = 0;
    mTransport->Cancel();
    if (delivered)
    {
        // A failed rewrite keeps the delivered events in the file until the next one
        // succeeds: after a crash they may go out twice, but none is lost.
        static_cast<void>(mQueue.PopFront(count));
        mBackoffMs = 0;
        mNextAttemptMs = 0;
        return;
    }
    mBackoffMs = mBackoffMs <= 0 ? mOptions.retryInitialMs : std::min(mBackoffMs * 2, mOptions.retryMaxMs);
    const double now = engine::HasCurrent() ? engine::Current().GetClock().NowMs() : 0;
    mNextAttemptMs = now + mBackoffMs;
}
} // namespace services
