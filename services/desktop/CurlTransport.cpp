/*
 * Sends one HTTP POST at a time through curl's multi interface, so the caller need not wait for
 * the answer. Begin builds the transfer and starts it, Poll moves it on and reports its outcome
 * once, and Cancel releases whatever is held. The transfer advances only inside Begin and Poll, so
 * Poll has to be called repeatedly, with NextPollMs as the hint for when.
 */
#include "services/local/HttpTransport.h"

#include <algorithm>
#include <mutex>

#include <curl/curl.h>

namespace services
{
namespace
{
constexpr size_t MAX_RESPONSE_BYTES = 64 * 1024;

void GlobalCurlInit()
{
    // Global set-up is not thread-safe in every build of curl, so it runs once however many
    // transports are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t CollectResponse(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<std::string*>(user);
    const size_t n = size * count;
    // The answer is not used; keep a bounded piece of it for diagnostics only.
    if (body->size() < MAX_RESPONSE_BYTES)
        body->append(data, std::min(n, MAX_RESPONSE_BYTES - body->size()));
    // The full count goes back even when bytes were dropped: curl takes a smaller number for a
    // write error and fails the transfer.
    return n;
}

class CurlTransport : public HttpTransport
{
  public:
    CurlTransport()
    {
        GlobalCurlInit();
        mMulti = curl_multi_init();
    }
    ~CurlTransport() override
    {
        Cancel();
        if (mMulti)
            curl_multi_cleanup(mMulti);
    }
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    engine::Status Begin(const Post& post) override
    {
        // A transfer still under way is dropped here, and its outcome is never reported.
        Cancel();
        if (!mMulti || !(mEasy = curl_easy_init()))
            return engine::Error{"curl cannot make a transfer"};
        for (const auto& [name, value] : post.headers)
            mHeaders = curl_slist_append(mHeaders, (name + ": " + value).c_str());
        mResponse.clear();
        curl_easy_setopt(mEasy, CURLOPT_URL, post.url.c_str());
        // The address comes from a settings file: only web addresses, never file:// and the like.
        curl_easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(mEasy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        // curl keeps only the pointer, so the list must live until the easy handle is done with.
        curl_easy_setopt(mEasy, CURLOPT_HTTPHEADER, mHeaders);
        // Set before the body: curl copies this many bytes at the next call, so a zero byte in the
        // body does not cut it short.
        curl_easy_setopt(mEasy, CURLOPT_POSTFIELDSIZE, static_cast<long>(post.body.size()));
        curl_easy_setopt(mEasy, CURLOPT_COPYPOSTFIELDS, post.body.c_str());
        curl_easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &CollectResponse);
        curl_easy_setopt(mEasy, CURLOPT_WRITEDATA, &mResponse);
        curl_easy_setopt(mEasy, CURLOPT_TIMEOUT_MS, post.timeoutMs);
        curl_easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT_MS, std::min(post.timeoutMs, 10000L));
        curl_easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(mEasy, CURLOPT_USERAGENT, "quillomat-analytics/1.0");
        if (const CURLMcode added = curl_multi_add_handle(mMulti, mEasy); added != CURLM_OK)
        {
            curl_slist_free_all(mHeaders);
            curl_easy_cleanup(mEasy);
            mHeaders = nullptr;
            mEasy = nullptr;
            return engine::Error{std::string("curl refuses the transfer: ") + curl_multi_strerror(added)};
        }
        mAdded = true;
        int running = 0;
        curl_multi_perform(mMulti, &running);
        return {};
    }

    std::optional<bool> Poll() override
    {
        if (!mEasy)
            return std::nullopt;
        int running = 0;
        curl_multi_perform(mMulti, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(mMulti, &left))
        {
            if (msg->msg != CURLMSG_DONE || msg->easy_handle != mEasy)
                continue;
            long status = 0;
            curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &status);
            // The message belongs to curl and is gone once Cancel removes the handle, so both
            // results are taken from it first.
            mLastResult = static_cast<int>(msg->data.result);
            // An HTTP error still ends with CURLE_OK, hence the status test: 204 counts as
            // delivered, 302 and 500 do not.
            const bool delivered = msg->data.result == CURLE_OK && status >= 200 && status < 300;
            Cancel();
            return delivered;
        }
        return std::nullopt;
    }

    void Cancel() override
    {
        if (mEasy)
        {
            if (mAdded)
                curl_multi_remove_handle(mMulti, mEasy);
            curl_easy_cleanup(mEasy);
        }
        curl_slist_free_all(mHeaders);
        mEasy = nullptr;
        mHeaders = nullptr;
        mAdded = false;
    }

    bool Running() const override { return mEasy != nullptr; }
    long NextPollMs() const override
    {
        // Stays -1 when curl has no timer set; 0 means Poll is wanted at once.
        long ms = -1;
        if (mMulti)
            curl_multi_timeout(mMulti, &ms);
        return ms;
    }
    int LastResult() const override { return mLastResult; }

  private:
    CURLM* mMulti = nullptr;
    CURL* mEasy = nullptr;
    curl_slist* mHeaders = nullptr;
    bool mAdded = false;
    std::string mResponse;
    // The CURLcode of the last transfer that finished; a cancelled one leaves it unchanged.
    int mLastResult = 0;
};
} // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport()
{
    return std::make_unique<CurlTransport>();
}
} // namespace services
