/*
 * Answers Facebook calls with a local consent panel or a page in the browser. Login keeps the
 * application id and the listener and shows the panel, whose buttons report through Deliver.
 * Request and ShowDialog put the kept id into a web address, so Login or PublishInstall has to
 * come before them for the address to carry an id. Events reach the listener from a zero-delay
 * timer, not from inside the call that caused them.
 */
#include "services/local/DesktopFacebookClient.h"

#include "services/local/OverlayPanel.h"

#include "engine/platform/Url.h"
#include "engine/system/Engine.h"

namespace services
{
namespace
{
// Ends in a slash because DialogAddress joins the dialog's name straight onto the base; an address
// passed to the constructor needs the same.
constexpr const char* DEFAULT_DIALOG_URL = "https://www.facebook.com/dialog/";
constexpr const char* PUBLISH_PERMISSION = "publish_actions";

// What a permission lets the game do, as the consent panel says it.
std::string Describe(const std::string& permission)
{
    if (permission == PUBLISH_PERMISSION)
        return "post to Facebook for you";
    // A permission without a wording of its own is shown by its raw name, so the player still sees
    // everything that is asked for.
    return "use \"" + permission + "\"";
}
} // namespace

DesktopFacebookClient::DesktopFacebookClient(std::string dialogUrl)
    : mDialogUrl(dialogUrl.empty() ? DEFAULT_DIALOG_URL : std::move(dialogUrl))
{
}

DesktopFacebookClient::~DesktopFacebookClient()
{
    // An open panel would otherwise stay on the overlay with no client left to take its answer.
    CloseConsent();
}

std::string DesktopFacebookClient::DialogAddress(const std::string& base, const std::string& name,
                                                 const std::string& appId, const FacebookParams& params)
{
    // For "feed", the id "42" and a link "a/b" this appends
    // "feed?app_id=42&link=a%2Fb&redirect_uri=a%2Fb". An empty link is still sent as "&link=" but
    // adds no redirect.
    std::string address = base + engine::PercentEncode(name) + "?app_id=" + engine::PercentEncode(appId);
    std::string redirect;
    for (const auto& [key, value] : params)
    {
        address += "&" + engine::PercentEncode(key) + "=" + engine::PercentEncode(value);
        if (key == "link")
            redirect = value;
    }
    if (!redirect.empty())
        address += "&redirect_uri=" + engine::PercentEncode(redirect);
    return address;
}

void DesktopFacebookClient::Deliver(FacebookEvent event)
{
    engine::Current().GetTimers().After(0, mLife.Bind(
                                               [this, event = std::move(event)]
                                               {
                                                   // The listener is looked up when the timer fires.
                                                   // Before the first login there is none and the event
                                                   // is dropped, so a request made that early gets no
                                                   // answer.
                                                   if (!mListener)
                                                       return;
                                                   Listener listener =
                                                       mListener; // may be replaced by a new login
                                                   listener(event);
                                               }));
}

void DesktopFacebookClient::CloseConsent()
{
    // The panel may already have left the overlay, which leaves nothing to remove. The reset is
    // needed either way, since Login takes a non-zero id as a login still waiting.
    if (OverlayPanel* open = mPanel.Get())
        open->RemoveSelf();
    mPanel.Reset();
}

void DesktopFacebookClient::Login(const std::string& appId, Listener listener,
                                  const std::vector<std::string>& permissions)
{
    mAppId = appId;
    mListener = std::move(listener);
    // A newer login replaces an unanswered one, which then counts as cancelled.
    if (mPanel.Id() != 0)
    {
        CloseConsent();
        Deliver(FacebookEvent{FacebookEventKind::Session, "loginCancelled", "", false});
    }

    // One row for the public profile and one for each permission: two permissions give 3 rows and
    // a height of 510, with the last line at y = 190.
    const double rows = 1 + static_cast<double>(permissions.size());
    auto panel = std::make_unique<OverlayPanel>("Facebook", 620, 360 + 50 * rows);
    panel->AddText("Quillomat would like to:", 30, 30);
    double y = 90;
    panel->AddText("- see your public profile", 28, y);
    for (const auto& permission : permissions)
        panel->AddText("- " + Describe(permission), 28, y += 50);

    // Both buttons hold a copy of this callback. It closes the panel before the event is queued,
    // so by the time the listener runs no login is waiting and it may start another.
    auto answer = mLife.Bind(
        [this](bool allowed)
        {
            CloseConsent();
            Deliver(
                FacebookEvent{FacebookEventKind::Session, allowed ? "login" : "loginCancelled", "", false});
        });
    const double buttonsY = panel->BodyHeight() + 40;
    const double w = panel->BodyWidth();
    panel->AddButton(
        "Allow", w * 0.27, buttonsY, 220, 70, [answer]() mutable { answer(true); }, "facebook-allow");
    panel->AddButton(
        "Cancel", w * 0.73, buttonsY, 220, 70, [answer]() mutable { answer(false); }, "facebook-cancel");
    // The overlay owns the panel; this reference only finds it again and marks the login as
    // unanswered.
    mPanel = engine::RefTo(*engine::Current().GetStage().Overlay().Add(std::move(panel)));
}

void DesktopFacebookClient::Request(const std::string& path, const std::string& method,
                                    const FacebookParams& params)
{
    // The match is exact: "me/feed" with "GET" falls through to the error event below, which
    // spares the game waiting for a reply.
    if (path == "me/feed" && method == "POST")
    {
        // The feed dialog is the web form of this post; the player sends it from the browser.
        engine::Current().GetDevice().OpenUrl(DialogAddress(mDialogUrl, "feed", mAppId, params));
        return;
    }
    // No other graph request can be made without an access token, which only an SDK holds.
    Deliver(FacebookEvent{FacebookEventKind::Request, "",
                          R"({"error":{"message":"not available on the desktop"}})", true});
}

void DesktopFacebookClient::ShowDialog(const std::string& name, const FacebookParams& params)
{
    engine::Current().GetDevice().OpenUrl(DialogAddress(mDialogUrl, name, mAppId, params));
}

void DesktopFacebookClient::PublishInstall(const std::string& appId)
{
    // An id already set by Login or an earlier report is kept, while a later Login replaces this
    // one.
    if (mAppId.empty())
        mAppId = appId;
}
} // namespace services
