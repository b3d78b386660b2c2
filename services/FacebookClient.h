#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace services
{
// Parameters of a graph request or a dialog, in the order the caller gives them.
using FacebookParams = std::vector<std::pair<std::string, std::string>>;

enum class FacebookEventKind
{
    Session, // a login's outcome; `phase` says which
    Dialog,  // a dialog reported back; `response` is its answer text, as the dialog sends it
    Request, // a graph request reported back; `response` is the server's answer text
};

struct FacebookEvent
{
    FacebookEventKind kind = FacebookEventKind::Session;
    // Session events: "login" for a completed login, "loginCancelled" or "loginFailed" otherwise.
    std::string phase;
    std::string response;
    bool isError = false;
};

// The Facebook client. Every call returns at once; events come later, from the frame loop,
// never inside the call that caused them. There is one event stream for the whole run: each
// event goes to the listener of the latest Login at the moment the event is delivered.
class FacebookClient
{
  public:
    using Listener = std::function<void(const FacebookEvent&)>;

    virtual ~FacebookClient() = default;

    // A login for the application, asking for `permissions` (none: the basic profile). Its
    // outcome arrives as a session event.
    virtual void Login(const std::string& appId, Listener listener,
                       const std::vector<std::string>& permissions) = 0;
    // A graph request (path like "me/feed", method "GET" or "POST"); answered by a request event.
    virtual void Request(const std::string& path, const std::string& method,
                         const FacebookParams& params) = 0;
    // A dialog by name ("apprequests", "feed"); answered by a dialog event where the
    // dialog gives an answer back.
    virtual void ShowDialog(const std::string& name, const FacebookParams& params) = 0;
    // Tells Facebook the application is installed (install attribution). Nothing comes back.
    virtual void PublishInstall(const std::string& appId) = 0;
};
} // namespace services
