/*
 * Keeps analytics events in a disk-backed queue and posts them in signed batches to a collector
 * through libcurl's multi interface, driven by engine timers. Event stamps an event and pushes it;
 * Arm sets the one timer, whose Poll either starts a batch with BeginDelivery or moves the current
 * transfer along. FinishDelivery then pops the batch or sets a retry delay, and Poll arms again.
 * At most one request is in flight, held in mRequest. Events may be queued before Start, but
 * delivery waits for it.
 */
#include "services/desktop/DesktopAnalyticsClient.h"

#include "services/desktop/Signing.h"

#include "engine/core/Engine.h"

#include "engine/platform/RecordFile.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <curl/curl.h>

namespace services
{
namespace
{
constexpr size_t MAX_RESPONSE_BYTES = 64 * 1024;

void GlobalCurlInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The id and a line break, as written; a line break may be missing.
bool IsUserIdRecord(const std::string& text)
{
    // The size test comes first so that text[32] is read just when it exists. 32 digits pass, with
    // or without '\n'; 32 digits and "\r\n" make 34 and fail.
    if (text.size() < 32 || text.size() > 33 || (text.size() == 33 && text[32] != '\n'))
        return false;
    for (size_t i = 0; i < 32; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Without a path the id is new on each call. With one, any outcome other than Read makes a new id
// and replaces the file.
std::string LoadOrMakeUserId(const std::filesystem::path& file)
{
    if (file.empty())
        return RandomHex32();
    const auto loaded =
        engine::RecordFile::LoadText(file, DesktopAnalyticsClient::UserIdFormat(), &IsUserIdRecord);
    if (loaded.outcome == engine::RecordFile::Outcome::Read)
        return loaded.text.substr(0, 32);
    const std::string id = RandomHex32();
    engine::SafeFile::Replace(file, id + "\n", 0600);
    return id;
}

size_t CollectResponse(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    // The answer is not used; keep a bounded piece of it for diagnostics only.
    if (body->size() < MAX_RESPONSE_BYTES)
        body->append(data, std::min(n, MAX_RESPONSE_BYTES - body->size()));
    // The full count is returned even when part was dropped, because libcurl fails a transfer
    // whose callback reports less. With 65000 bytes held and 1000 arriving, 536 are kept and 1000
    // reported.
    return n;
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

// Has no destructor of its own: Cancel releases the handle and the header list, which libcurl uses
// without copying, so the list must outlive the transfer.
struct DesktopAnalyticsClient::Request
{
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    size_t count = 0; // events in the batch, taken from the front of the queue
    std::string response;
};

// The queue is built from mOptions, since the parameter has been moved from by then; mOptions must
// therefore stay declared before mQueue.
DesktopAnalyticsClient::DesktopAnalyticsClient(Options options)
    : mOptions(std::move(options)), mQueue(mOptions.queueFile)
{
    mUserId = LoadOrMakeUserId(mOptions.userIdFile);
    mSessionId = RandomHex32();
    // Without a collector address no multi handle is made, so Arm and Poll return early and events
    // just gather in the queue.
    if (!mOptions.collectorUrl.empty())
    {
        GlobalCurlInit();
        mMulti = curl_multi_init();
    }
}

DesktopAnalyticsClient::~DesktopAnalyticsClient()
{
    // The timer's callback captures this, so it must not outlive the client.
    if (engine::HasCurrent())
        mTimer.Cancel();
    Cancel();
    if (mMulti)
        curl_multi_cleanup(static_cast<CURLM*>(mMulti));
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
    // Set after the caller's fields are copied, so a caller's field of the same name is
    // overwritten.
    event["category"] = category;
    event["user_id"] = mUserId;
    event["session_id"] = mSessionId;
    event["session_event"] = ++mEventCounter;
    event["build"] = mBuild.empty() ? nlohmann::json(nullptr) : nlohmann::json(mBuild);
    event["platform"] = "linux";
    event["client_ts"] = engine::HasCurrent() ? engine::Current().GetClock().TimeSeconds() : 0;
    event["event_uuid"] = RandomHex32();
    // No indent keeps the event on one line, as the queue file needs; invalid UTF-8 is replaced
    // instead of throwing.
    mQueue.Push(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    Arm();
}

void DesktopAnalyticsClient::Arm()
{
    if (!mMulti || !engine::HasCurrent())
        return;
    engine::Engine& engine = engine::Current();
    const double now = engine.GetClock().NowMs();
    double due = -1;
    if (mRequest)
    {
        // libcurl says when it next needs a call; a transfer waiting on the socket is
        // looked at every few frames.
        long ms = -1;
        curl_multi_timeout(static_cast<CURLM*>(mMulti), &ms);
        // A hint of 0 ms waits 10, and 200 ms or no hint (-1) waits 50.
        due = now + std::clamp(ms < 0 ? 50.0 : double(ms), 10.0, 50.0);
    }
    else if (mStarted && !mQueue.Empty())
        due = std::max(now, mNextAttemptMs);
    // During a retry delay the due time stays at mNextAttemptMs, so further events leave the
    // running timer alone.
    if (due == mTimerDueMs && mTimer)
        return;
    mTimer.Cancel();
    mTimerDueMs = due;
    if (due < 0)
        return;
    mTimer = engine.GetTimers().After(due - now, [this] {
        // Cleared before Poll, so that the Arm inside it sees no timer and can set the next one.
        mTimer = {};
        mTimerDueMs = -1;
        Poll();
    });
}

void DesktopAnalyticsClient::Poll()
{
    if (!mMulti)
        return;
    if (mRequest)
    {
        auto* multi = static_cast<CURLM*>(mMulti);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        {
            // FinishDelivery resets mRequest, so later messages in this loop must check it before
            // touching its handle.
            if (msg->msg != CURLMSG_DONE || !mRequest || msg->easy_handle != mRequest->easy)
                continue;
            long status = 0;
            curl_easy_getinfo(mRequest->easy, CURLINFO_RESPONSE_CODE, &status);
            mLastResult = static_cast<int>(msg->data.result);
            // Both results are read before this call, because removing the handle invalidates msg.
            // A 204 drops the batch; a 302 or 500 leaves it queued for another attempt.
            FinishDelivery(msg->data.result == CURLE_OK && status >= 200 && status < 300);
        }
        Arm();
        return;
    }
    if (mStarted && !mQueue.Empty() &&
        !(engine::HasCurrent() && engine::Current().GetClock().NowMs() < mNextAttemptMs))
        BeginDelivery();
    Arm();
}

void DesktopAnalyticsClient::BeginDelivery()
{
    // Until the multi handle accepts the transfer, this local owns it and the failure path frees
    // it by hand; FinishDelivery then finds no mRequest and just sets the retry delay.
    auto request = std::make_unique<Request>();
    request->count = std::min(mOptions.batchSize, mQueue.Size());
    const std::string body = mQueue.FrontBatch(request->count);
    request->easy = curl_easy_init();
    if (!request->easy)
    {
        FinishDelivery(false);
        return;
    }
    CURL* easy = request->easy;
    request->headers = curl_slist_append(request->headers, "Content-Type: application/json");
    // The signature covers the exact bytes posted, so body must not change after this.
    request->headers =
        curl_slist_append(request->headers, ("Authorization: " + HmacSha256Base64(mSecretKey, body)).c_str());
    request->headers = curl_slist_append(request->headers, ("X-Game-Key: " + mGameKey).c_str());
    curl_easy_setopt(easy, CURLOPT_URL, mOptions.collectorUrl.c_str());
    // The address comes from a settings file: only web addresses, never file:// and the like.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, request->headers);
    // The size must be set before COPYPOSTFIELDS, which uses it to know how much to copy. The copy
    // is needed because body ends with this method.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CollectResponse);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->response);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, mOptions.requestTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(mOptions.requestTimeoutMs, 10000L));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "quillomat-analytics/1.0");
    if (curl_multi_add_handle(static_cast<CURLM*>(mMulti), easy) != CURLM_OK)
    {
        curl_slist_free_all(request->headers);
        curl_easy_cleanup(easy);
        FinishDelivery(false);
        return;
    }
    mRequest = std::move(request);
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(mMulti), &running);
}

void DesktopAnalyticsClient::Cancel()
{
    if (!mRequest)
        return;
    if (mRequest->easy)
    {
        // The handle has to leave the multi handle before it is cleaned up. The queue is
        // untouched, so a cancelled batch can be sent again.
        curl_multi_remove_handle(static_cast<CURLM*>(mMulti), mRequest->easy);
        curl_easy_cleanup(mRequest->easy);
    }
    curl_slist_free_all(mRequest->headers);
    mRequest.reset();
}

void DesktopAnalyticsClient::FinishDelivery(bool delivered)
{
    // Read before Cancel, which destroys the request.
    const size_t count = mRequest ? mRequest->count : 0;
    Cancel();
    if (delivered)
    {
        mQueue.PopFront(count);
        mBackoffMs = 0;
        mNextAttemptMs = 0;
        return;
    }
    // Doubles up to the limit: with 1000 and 5000 the delays are 1000, 2000, 4000, 5000. A
    // delivery resets it.
    mBackoffMs = mBackoffMs <= 0 ? mOptions.retryInitialMs : std::min(mBackoffMs * 2, mOptions.retryMaxMs);
    const double now = engine::HasCurrent() ? engine::Current().GetClock().NowMs() : 0;
    mNextAttemptMs = now + mBackoffMs;
}
} // namespace services
