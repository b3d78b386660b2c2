#pragma once

#include "game/core/Singleton.h"

#include "services/FacebookClient.h"

#include "engine/core/Liveness.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{
struct DataObject;

// Posting a best time to the player's feed and inviting Facebook friends. Either first logs
// in twice (the basic login, then one asking for "publish_actions") unless a login with the
// publish permission has completed in this run. The access token stays with the client.
class FacebookHelper
{
    QUILLO_SINGLETON(FacebookHelper)
  public:
    using EventHandler = std::function<void(const services::FacebookEvent&)>;

    // Reads the application id and the web addresses from the settings.
    FacebookHelper();
    ~FacebookHelper();

    // The installation report of start-up, with AppID.
    void ReportInstall();
    // Logs in (both steps), then runs `followUp` once the second login has completed. A
    // failed or cancelled login at either step ends the attempt quietly.
    void Connect(std::function<void()> followUp);
    // Posts the best time of Hard, else of Easy, to "me/feed"; with neither, the "Warning"
    // alert. Extreme times are never posted.
    void ShowPostScore();
    // Opens the "apprequests" dialog; its answer adds the invited friends to the save data.
    void ShowInvite();
    // Five or more invited friends: FacebookInvitesComplete and the Social King achievement
    // (once). Does not save; the caller does.
    void InviteComplete(DataObject& data);

    // What the invitation dialog's answer does: the friends it names that are not in
    // FacebookInvites yet are appended, then InviteComplete, save, and the analytics event.
    void OnInviteAnswer(const services::FacebookEvent& event);

    // The feed post's parameters for a best time `seconds` and mode phrase ("Hard mode").
    services::FacebookParams MakePostMessage(double seconds, const std::string& modePhrase) const;
    services::FacebookParams MakeInviteMessage() const;

    std::string AppID;
    bool Loaded = false;
    std::function<void()> OnConnectHandler;
    EventHandler DialogEventHandler;
    EventHandler RequestEventHandler;
    services::FacebookParams PostMessage;

    static constexpr const char* PUBLISH_PERMISSION = "publish_actions";
    static constexpr const char* FEED_PATH = "me/feed";
    static constexpr const char* INVITE_DIALOG = "apprequests";

  private:
    services::FacebookClient* Client() const;
    // Every Facebook event after the second login.
    void OnEvent(const services::FacebookEvent& event);
    std::string ActionsJson() const;

    std::string mSiteUrl, mSiteHost, mPictureUrl;
    // Events arrive later; they must not reach a helper that was unloaded meanwhile.
    engine::Liveness mLife;
};
} // namespace game
