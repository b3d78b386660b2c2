#pragma once

#include "services/FacebookClient.h"
#include "services/local/OverlayPanel.h"

#include "engine/core/Liveness.h"
#include "engine/display/ObjectRef.h"

#include <cstdint>
#include <memory>
#include <string>

namespace services
{
// Facebook as a desktop program can reach it without an SDK:
// - a login shows a consent panel on the engine's overlay naming what the game asks for
//   (the public profile, and posting for the player when "publish_actions" is asked), with
//   "Allow" and "Cancel"; the choice is the login's session event;
// - a feed post ("me/feed", POST) and every dialog open Facebook's web dialog
//   (dialogUrl + "feed" or the dialog's name) in the browser through the engine's URL
//   opener, with the application id and the parameters URL-encoded. A web dialog sends its
//   answer to a web page, not to this program, so neither a request event nor a dialog event
//   follows: the game never hears that a post went out or whom an invitation reached;
// - the installation report has no desktop attribution to go to and only keeps the id.
class DesktopFacebookClient : public FacebookClient
{
  public:
    explicit DesktopFacebookClient(std::string dialogUrl);
    ~DesktopFacebookClient() override;

    void Login(const std::string& appId, Listener listener,
               const std::vector<std::string>& permissions) override;
    void Request(const std::string& path, const std::string& method, const FacebookParams& params) override;
    void ShowDialog(const std::string& name, const FacebookParams& params) override;
    void PublishInstall(const std::string& appId) override;

    // The address of a web dialog: base + name + "?app_id=ID" then "&key=value" for each
    // parameter in order, every key and value percent-encoded (only RFC 3986's unreserved
    // characters stay as they are). A "link" parameter is also given as the "redirect_uri",
    // where the browser goes once the dialog is done.
    static std::string DialogAddress(const std::string& base, const std::string& name,
                                     const std::string& appId, const FacebookParams& params);

    // The consent panel on the overlay, if one is open.
    OverlayPanel* OpenPanel() const { return mPanel.Get(); }

  private:
    void Deliver(FacebookEvent event);
    void CloseConsent();

    std::string mDialogUrl;
    std::string mAppId;
    Listener mListener;
    engine::ObjectRef<OverlayPanel> mPanel; // set while a login waits for its answer
    engine::Liveness mLife;
};
} // namespace services
