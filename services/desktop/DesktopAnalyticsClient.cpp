#include "services/desktop/DesktopAnalyticsClient.h"

#include "services/desktop/Signing.h"

#include "engine/core/Engine.h"

#include "engine/platform/SafeFile.h"

#include <algorithm>
#include <sstream>

namespace services
{
namespace
{
std::string LoadOrMakeUserId(const std::filesystem::path& file)
{
    if (file.empty())
        return RandomHex32();
    const auto read = engine::SafeFile::Read(file, 4096, engine::SafeFile::Links::Refuse);
    if (read.status == engine::SafeFile::Status::Ok)
    {
        std::istringstream in(read.text);
        std::string id;
        if (in >> id && id.size() == 32)
            return id;
    }
    const std::string id = RandomHex32();
    engine::SafeFile::Replace(file, id + "\n", 0600);
    return id;
}

} // namespace

DesktopAnalyticsClient::DesktopAnalyticsClient(Options options)
    : mOptions(std::move(options)), mQueue(mOptions.queueFile)
{
    mUserId = LoadOrMakeUserId(mOptions.userIdFile);
    mSessionId = RandomHex32();
    if (!mOptions.collectorUrl.empty())
    {
        mTransport = MakeHttpTransport();
        mListener = engine::Current().GetFrameListeners().Add([this] { Poll(); });
    }
}

DesktopAnalyticsClient::~DesktopAnalyticsClient()
{
    mListener.Cancel();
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
    mQueue.Push(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
        return;
    }
    if (!mStarted || mQueue.Empty())
        return;
    if (engine::HasCurrent() && engine::Current().GetClock().NowMs() < mNextAttemptMs)
        return;
    BeginDelivery();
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
        mQueue.PopFront(count);
        mBackoffMs = 0;
        mNextAttemptMs = 0;
        return;
    }
    mBackoffMs = mBackoffMs <= 0 ? mOptions.retryInitialMs : std::min(mBackoffMs * 2, mOptions.retryMaxMs);
    const double now = engine::HasCurrent() ? engine::Current().GetClock().NowMs() : 0;
    mNextAttemptMs = now + mBackoffMs;
}
} // namespace services
