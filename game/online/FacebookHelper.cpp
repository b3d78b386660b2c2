/*
 * Posts the player's best time and sends game invites through the Facebook client of the running
 * services. ShowPostScore and ShowInvite each prepare an action and run it at once when Loaded is
 * set; otherwise Connect keeps it until a two-step login completes. Answers come back through
 * OnEvent, which hands them to the handler stored for requests or dialogs. Invite answers end in
 * the save data, where enough distinct ids unlock an achievement. Callbacks that outlast a call
 * are bound to mLife, so they do not reach a helper that is gone.
 */
#include "game/online/FacebookHelper.h"

#include "game/core/Helper.h"
#include "game/online/AnalyticsHelper.h"
#include "game/online/InviteAnswer.h"
#include "game/save/AchievementsFactory.h"
#include "game/save/GameDataHelper.h"
#include "game/save/ScoreHelper.h"
#include "game/save/Settings.h"

#include "services/Services.h"

#include "engine/system/Engine.h"

#include <variant>

#include <nlohmann/json.hpp>

namespace game
{
QUILLO_SINGLETON_IMPL(FacebookHelper)

namespace
{
std::string Setting(const char* path)
{
    return Settings::IsLoaded() ? Settings::Get().String(path) : std::string();
}

void Okay(const std::string& title, const std::string& message)
{
    engine::Current().GetAlerts().Show(title, message, {"Okay"}, nullptr);
}
} // namespace

// The settings are read once, here, so Settings has to be loaded before this helper is created;
// later changes to them are not picked up.
FacebookHelper::FacebookHelper()
    : AppID(Setting("facebook.appId")), mSiteUrl(Setting("facebook.siteUrl")),
      mSiteHost(Setting("facebook.siteHost")), mPictureUrl(Setting("facebook.pictureUrl"))
{
}

FacebookHelper::~FacebookHelper() = default;

// Null when no services are running. The pointer is borrowed, and callbacks ask for it again
// instead of keeping it, because a login may be answered much later.
services::FacebookClient* FacebookHelper::Client() const
{
    if (!services::HasCurrent())
        return nullptr;
    return services::Current().facebook.get();
}

void FacebookHelper::ReportInstall()
{
    if (auto* client = Client())
        client->PublishInstall(AppID);
}

void FacebookHelper::Connect(std::function<void()> followUp)
{
    // Replaces a follow-up still waiting from an earlier attempt, so of two actions requested
    // during a login only the later one runs.
    OnConnectHandler = std::move(followUp);
    services::FacebookClient* client = Client();
    if (!client)
        return;
    // Login happens twice: first with no extra permissions, then, from inside the first answer,
    // with PUBLISH_PERMISSION. Only the second login reports to OnEvent, so Loaded and the
    // follow-up wait for both.
    client->Login(
        AppID,
        mLife.Bind(
            [this](const services::FacebookEvent& event)
            {
                // Only a completed first login goes on; anything else ends the attempt quietly.
                if (event.isError || event.kind != services::FacebookEventKind::Session ||
                    event.phase != "login")
                    return;
                if (services::FacebookClient* again = Client())
                    again->Login(AppID,
                                 mLife.Bind([this](const services::FacebookEvent& later) { OnEvent(later); }),
                                 {PUBLISH_PERMISSION});
            }),
        {});
}

void FacebookHelper::OnEvent(const services::FacebookEvent& event)
{
    // Errors stop here, before any handler: a failed post shows no thanks, and a failed login
    // leaves Loaded as it was.
    if (event.isError)
        return;
    switch (event.kind)
    {
    case services::FacebookEventKind::Session:
        if (event.phase == "login")
        {
            Loaded = true;
            // Taken, not kept: a follow-up runs once for the Connect that set it, even if the
            // client reports a second completed login (a tap on Post during a login).
            if (auto followUp = std::move(OnConnectHandler))
            {
                // A moved-from std::function has an unspecified state, so it is emptied
                // explicitly. Doing this before the call also lets the follow-up store a new
                // handler without losing it.
                OnConnectHandler = nullptr;
                followUp();
            }
        }
        break;
    case services::FacebookEventKind::Dialog:
        if (DialogEventHandler)
        {
            // A copy: the handler may set a new one while it runs.
            EventHandler handler = DialogEventHandler;
            handler(event);
        }
        break;
    case services::FacebookEventKind::Request:
        if (RequestEventHandler)
        {
            EventHandler handler = RequestEventHandler;
            handler(event);
        }
        break;
    }
}

std::string FacebookHelper::ActionsJson() const
{
    // The ordered JSON type keeps "name" ahead of "link"; the plain type would sort the keys and
    // swap them. The result is text, because it becomes one parameter of a message.
    return nlohmann::ordered_json{{"name", "Visit"}, {"link", mSiteUrl}}.dump();
}

services::FacebookParams FacebookHelper::MakePostMessage(double seconds, const std::string& modePhrase) const
{
    const std::string t = Helper::FormatNumber(seconds);
    return {
        {"name", "High score in Quillomat "},
        {"link", mSiteUrl},
        {"message", "I just achieved " + t + " playing 'Quillomat' in " + modePhrase +
                        ". Download for FREE iPhone & Android at " + mSiteHost},
        {"caption", "Can you beat my score? " + t},
        {"description",
         "Quillomat is a really fun puzzle game. Download FREE for iPhone & Android at " + mSiteHost},
        {"picture", mPictureUrl},
        {"actions", ActionsJson()},
    };
}

services::FacebookParams FacebookHelper::MakeInviteMessage() const
{
    return {
        {"name", "Quillomat"},
        {"link", mSiteUrl},
        {"message",
         "You should download this game! 'Quillomat' Download for FREE iPhone & Android at " + mSiteHost},
        {"caption", " Lets Play 'Quillomat'"},
        {"description", "'Quillomat' download for FREE iPhone & Android at " + mSiteHost},
        {"picture", mPictureUrl},
        {"actions", ActionsJson()},
    };
}

// A hard time wins over an easy one whatever the values: with 90 s on hard and 40 s on easy, the
// 90 s are posted as "Hard mode". A best time that holds no double means that mode has none yet,
// and with neither the player gets a warning and no login starts.
void FacebookHelper::ShowPostScore()
{
    ScoreHelper& scores = ScoreHelper::Get();
    const ScoreHelper::BestTime hard = scores.GetBestTimeHard();
    const ScoreHelper::BestTime easy = scores.GetBestTimeEasy();
    double seconds = 0;
    std::string phrase, area;
    if (const double* t = std::get_if<double>(&hard))
    {
        seconds = *t;
        phrase = "Hard mode";
        area = "Hard";
    }
    else if (const double* e = std::get_if<double>(&easy))
    {
        seconds = *e;
        phrase = "Easy mode";
        area = "Easy";
    }
    else
    {
        Okay("Warning", "Your haven't played the game yet!");
        return;
    }
    // Kept in a member that is read only when the request goes out, possibly after a login. The
    // seconds and area for the analytics event are copied into the closures instead, since these
    // locals end with this call.
    PostMessage = MakePostMessage(seconds, phrase);

    auto post = mLife.Bind(
        [this, seconds, area]
        {
            // Set before the request is sent, so that even an immediate answer finds it. It
            // captures values only and does not need the helper.
            RequestEventHandler = [seconds, area](const services::FacebookEvent&)
            {
                Okay("Thank you!", "Your highscore is posted on facebook!");
                if (AnalyticsHelper::IsLoaded())
                    AnalyticsHelper::Get().Event(AnalyticsHelper::SCORE_POST, seconds, area);
            };
            if (services::FacebookClient* client = Client())
                client->Request(FEED_PATH, "POST", PostMessage);
        });
    if (!Loaded)
        Connect(post);
    else
        post();
}

void FacebookHelper::ShowInvite()
{
    // Capturing the bare pointer is enough here because the handler is stored in the helper
    // itself, unlike the action below, which is handed to mLife.
    DialogEventHandler = [this](const services::FacebookEvent& event) { OnInviteAnswer(event); };
    auto open = mLife.Bind(
        [this]
        {
            if (services::FacebookClient* client = Client())
                client->ShowDialog(INVITE_DIALOG, MakeInviteMessage());
        });
    if (!Loaded)
        Connect(open);
    else
        open();
}

// Merges the invited ids into the saved list without duplicates: a saved list of a and b with an
// answer of b and c becomes a, b, c. The completion check runs on the merged list and before the
// save, so the list and its completion flag are written together.
void FacebookHelper::OnInviteAnswer(const services::FacebookEvent& event)
{
    DataObject& data = GameDataHelper::Get().GetData();
    nlohmann::json& invites = data.Data["FacebookInvites"];
    // Absent, or not a list in a hand-edited file: the list starts empty.
    if (!invites.is_array())
        invites = nlohmann::json::array();
    for (const std::string& id : ParseInviteAnswer(event.response))
        if (!Helper::InArray(nlohmann::json(id), invites))
            invites.push_back(id);
    InviteComplete(data);
    data.Save();
    if (AnalyticsHelper::IsLoaded())
        AnalyticsHelper::Get().Event(AnalyticsHelper::FB_FRIENDS_INVITE);
}

// Needs five distinct ids: with four it returns and changes nothing, with five it sets the flag
// and unlocks SOCIAL_KING. Later invites set the flag again but skip an achievement already
// unlocked. Saving the data is left to the caller.
void FacebookHelper::InviteComplete(DataObject& data)
{
    const auto it = data.Data.find("FacebookInvites");
    const size_t count = it != data.Data.end() && it->is_array() ? it->size() : 0;
    if (count < 5)
        return;
    data.Data["FacebookInvitesComplete"] = true;
    AchievementsFactory& achievements = AchievementsFactory::Get();
    if (!achievements.IsAchievementUnlocked(SOCIAL_KING))
        achievements.UnlockAchievement(SOCIAL_KING);
}
} // namespace game
