/*
 * Sends a POST through the browser's fetch and lets C++ ask later how it went. Each request has a
 * record in a JavaScript table, found by its id; the C++ object holds one id, with 0 for none.
 * Begin makes the record, the promise's callbacks fill it in, and Poll reads and deletes it once
 * it is done. Cancel aborts the request and deletes the record early.
 */
#include "services/local/HttpTransport.h"

#include <nlohmann/json.hpp>

#include <emscripten.h>

// The page's fetch, one request per id in Module.quillomatPosts; the C++ side polls.
// The block is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, quillomat_post_begin, (const char* url, const char* headers, const char* body, int length, int timeoutMs), {
    var posts = Module["quillomatPosts"] || (Module["quillomatPosts"] = {next: 1, running: {}});
    var id = posts.next++;
    var post = {done: false, delivered: false, code: 0, abort: new AbortController()};
    posts.running[id] = post;
    var timer = setTimeout(function() { post.abort.abort(); }, timeoutMs);
    try {
        // The strings are decoded and the body is sliced into a copy during this call, so the C++
        // buffers need not outlive it.
        fetch(UTF8ToString(url), {
            method: "POST",
            headers: JSON.parse(UTF8ToString(headers)),
            body: HEAPU8.slice(body, body + length),
            signal: post.abort.signal,
            credentials: "omit",
            redirect: "follow",
        }).then(function(response) {
            // `ok` is true for 2xx only. A 404 is still a completed transfer: code 0, not
            // delivered.
            post.delivered = response.ok;
            post.code = 0;
        }, function() {
            // Reached when no answer came, which includes the abort by the timer.
            post.code = 1;
        }).finally(function() {
            clearTimeout(timer);
            post.done = true;
        });
    } catch (error) {
        // A throw before the promise exists, as from JSON.parse, skips the callbacks above, so the
        // record is finished here and the next poll reports the failure.
        clearTimeout(timer);
        post.code = 1;
        post.done = true;
    }
    return id;
});

// -1 while running; else the transport code (0: an answer came) times 2, plus 1 when delivered.
EM_JS(int, quillomat_post_poll, (int id), {
    var posts = Module["quillomatPosts"];
    var post = posts && posts.running[id];
    if (!post)
        return 2;
    if (!post.done)
        return -1;
    delete posts.running[id];
    return post.code * 2 + (post.delivered ? 1 : 0);
});

// The aborted request's callbacks still run, but on a record that no poll can find any more; they
// also clear its timer.
EM_JS(void, quillomat_post_cancel, (int id), {
    var posts = Module["quillomatPosts"];
    var post = posts && posts.running[id];
    if (!post)
        return;
    post.abort.abort();
    delete posts.running[id];
});
// clang-format on

namespace services
{
namespace
{
bool IsWebAddress(const std::string& url)
{
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

class FetchTransport : public HttpTransport
{
  public:
    ~FetchTransport() override { Cancel(); }

    engine::Status Begin(const Post& post) override
    {
        // Ends a post that is still running, so that its id is not lost when `mId` is overwritten.
        Cancel();
        // The address comes from a settings file: only web addresses.
        if (!IsWebAddress(post.url))
        {
            mLastResult = 1;
            return engine::Error{"not a web address: " + post.url};
        }
        // A JSON object holds each name once: of repeated headers the last value stays.
        nlohmann::json headers = nlohmann::json::object();
        for (const auto& [name, value] : post.headers)
            headers[name] = value;
        // Bytes that are not valid UTF-8 are replaced; the default handler would throw.
        const std::string headerText = headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        mId = quillomat_post_begin(post.url.c_str(), headerText.c_str(), post.body.data(),
                                   static_cast<int>(post.body.size()), static_cast<int>(post.timeoutMs));
        return {};
    }

    std::optional<bool> Poll() override
    {
        if (!mId)
            return std::nullopt;
        const int state = quillomat_post_poll(mId);
        if (state < 0)
            return std::nullopt;
        // The poll has deleted the record, so the id is dropped and a second Poll() returns
        // nothing.
        mId = 0;
        // Undoes the packing: 1 gives result 0 and delivered, 0 gives result 0 and not delivered,
        // 2 gives result 1 and not delivered.
        mLastResult = state / 2;
        return (state & 1) != 0;
    }

    void Cancel() override
    {
        if (mId)
            quillomat_post_cancel(mId);
        mId = 0;
    }

    bool Running() const override { return mId != 0; }
    // The answer arrives as a browser event; the client's own polling pace serves.
    long NextPollMs() const override { return -1; }
    int LastResult() const override { return mLastResult; }

  private:
    int mId = 0;
    int mLastResult = 0;
};
} // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport()
{
    return std::make_unique<FetchTransport>();
}
} // namespace services
