#pragma once

#include "engine/core/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace services
{
// One HTTP POST at a time, started and then polled (from a timer), so that no frame waits on
// the network: libcurl's multi interface on the desktop (services/desktop/CurlTransport.cpp),
// the browser's fetch in the page (services/web/FetchTransport.cpp). Each build links one.
class HttpTransport
{
  public:
    struct Post
    {
        std::string url; // http:// or https:// only; anything else fails the post
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        long timeoutMs = 20000;
    };

    virtual ~HttpTransport() = default;
    // Starts a post; fails when it could not even be started (nothing is then running).
    virtual engine::Status Begin(const Post& post) = 0;
    // Once the post has finished: whether it was delivered (a 2xx answer). Nothing while it
    // runs or when none was started.
    virtual std::optional<bool> Poll() = 0;
    // Drops a running post.
    virtual void Cancel() = 0;
    virtual bool Running() const = 0;
    // How soon a running post wants its next poll, in ms; -1 when the transport cannot say.
    virtual long NextPollMs() const = 0;
    // The transport's own code for the last finished post (0: the transfer completed).
    virtual int LastResult() const = 0;
};

std::unique_ptr<HttpTransport> MakeHttpTransport();
} // namespace services
