/*
 * Plays the part of an online game network with a score store on this computer, opened on first
 * need. Init and Login lead to Connect, which either answers on a later timer tick or starts a
 * sign-in: an alert, then perhaps the alias keyboard, then FinishSignIn, which answers everyone
 * waiting. Scores and achievements are kept only while a player is signed in. The keyboard and the
 * score views share one panel slot, so opening a view ends a sign-in that is waiting at the
 * keyboard.
 */
#include "services/local/DesktopGameNetworkClient.h"

#include "services/local/AliasEntryPanel.h"
#include "services/local/GameNetworkViews.h"
#include "services/local/Signing.h"

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/system/Engine.h"

#include <algorithm>
#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace services
{
namespace
{
constexpr double BANNER_MS = 2500;

int64_t NowSeconds()
{
    return engine::HasCurrent() ? engine::Current().GetClock().TimeSeconds() : 0;
}

// An id missing from the catalogue stands for its own title, so a banner still names something.
std::string TitleOf(const std::vector<CatalogueEntry>& entries, const std::string& id)
{
    for (const auto& e : entries)
        if (e.id == id)
            return e.title;
    return id;
}
} // namespace

DesktopGameNetworkClient::DesktopGameNetworkClient(std::filesystem::path databaseFile,
                                                   std::string defaultAlias)
    : mFile(std::move(databaseFile)), mDefaultAlias(std::move(defaultAlias))
{
}

DesktopGameNetworkClient::~DesktopGameNetworkClient()
{
    // Order matters: callbacks bound to mLife are ended first, and the waiters and the flag are
    // cleared before ClosePanel, which would otherwise run FinishSignIn during destruction.
    mLife.End();
    // Waiters would call back into this client while it is being destroyed.
    mSignInWaiters.clear();
    mAliasPanelOpen = false;
    ClosePanel();
}

// Tries the account's name, then USER, then "Player". USER is consulted only when the account
// gives no name at all: one made up entirely of disallowed characters becomes empty in Sanitise
// and ends as "Player".
std::string DesktopGameNetworkClient::OsUserAlias()
{
    std::string name;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        name = pw->pw_name;
    if (name.empty())
        if (const char* user = std::getenv("USER"))
            name = user;
    name = AliasEntryPanel::Sanitise(name);
    return name.empty() ? "Player" : name;
}

bool DesktopGameNetworkClient::EnsureOpen()
{
    // A failed open is not remembered, so each later call tries again and logs again.
    if (mStore.IsOpen())
        return true;
    if (const engine::Status opened = mStore.Open(mFile); !opened && engine::HasCurrent())
        engine::Current().Console("gamenet: " + opened.Message());
    return mStore.IsOpen();
}

void DesktopGameNetworkClient::NextFrame(std::function<void()> answer)
{
    // Answering from a timer keeps a caller's callback from running before its own call has
    // returned. Binding it to mLife ties a pending answer to the client's lifetime.
    engine::Current().GetTimers().After(0, mLife.Bind(std::move(answer)));
}

void DesktopGameNetworkClient::Init(GameNetwork network, Done done)
{
    mNetwork = network;
    // Game Center signs the player in as part of its start.
    Connect(network == GameNetwork::GameCenter, std::move(done));
}

void DesktopGameNetworkClient::Login(Done done)
{
    Connect(true, std::move(done));
}

// The answer says whether the store is open, not whether someone is signed in: Init for a network
// other than Game Center reports true even with no player. LoadLocalPlayer tells the two apart.
void DesktopGameNetworkClient::Connect(bool signIn, Done done)
{
    const bool ok = EnsureOpen();
    if (ok && signIn && !mStore.SignedInPlayer())
    {
        SignIn(std::move(done));
        return;
    }
    NextFrame(
        [done = std::move(done), ok]
        {
            if (done)
                done(ok);
        });
}

void DesktopGameNetworkClient::LoadLocalPlayer(PlayerLoaded done)
{
    // The player is read when the timer fires, so a sign-in completed in the meantime counts. The
    // result is empty when the store can't be opened or nobody is signed in.
    NextFrame(
        [this, done = std::move(done)]
        {
            std::optional<NetworkPlayer> player;
            if (EnsureOpen())
                if (auto p = mStore.SignedInPlayer())
                    player = NetworkPlayer{p->alias, p->id};
            if (done)
                done(player);
        });
}

void DesktopGameNetworkClient::SignIn(Done done)
{
    // The list doubles as the sign that a question is open: size 1 after this push means none was.
    // An empty callback is pushed as well to keep that count right, and FinishSignIn skips it.
    mSignInWaiters.push_back(std::move(done));
    // A second connection while the question is open waits for the same answer.
    if (mSignInWaiters.size() > 1)
        return;
    AskToConfirm(mDefaultAlias.empty() ? OsUserAlias() : AliasEntryPanel::Sanitise(mDefaultAlias));
}

void DesktopGameNetworkClient::AskToConfirm(const std::string& alias)
{
    engine::Current().GetAlerts().Show(
        "Signed in as " + alias, "Your scores and achievements are kept on this computer under this name.",
        {"OK", "Change..."},
        mLife.Bind(
            [this, alias](int button)
            {
                // Buttons count from 1 in the order listed above. Any other value means no choice
                // was made and ends the sign-in as cancelled.
                if (button == 1)
                    FinishSignIn(alias);
                else if (button == 2)
                    AskForAlias(alias);
                else
                    FinishSignIn(std::nullopt);
            }));
}

void DesktopGameNetworkClient::AskForAlias(const std::string& alias)
{
    auto done = mLife.Bind(
        [this](std::optional<std::string> chosen)
        {
            // The keyboard has already removed itself here. Its reference and flag must be cleared
            // before the waiters run, or a waiter that opens a view would make ClosePanel finish
            // the sign-in a second time.
            mPanel.Reset();
            mAliasPanelOpen = false;
            FinishSignIn(chosen);
        });
    ShowPanel(std::make_unique<AliasEntryPanel>(alias, std::move(done)));
    // Set only after ShowPanel, which first closes the previous panel: with the flag already up,
    // that step would cancel the very sign-in being asked about.
    mAliasPanelOpen = true;
}

void DesktopGameNetworkClient::FinishSignIn(std::optional<std::string> alias)
{
    bool ok = false;
    // A cancelled question, an empty name and a store that won't open or won't keep the player all
    // give the waiters the same answer, false.
    if (alias && !alias->empty() && EnsureOpen())
    {
        const engine::Status kept = mStore.SignIn(GameNetworkStore::Player{RandomHex32(), *alias});
        ok = kept.IsOk();
        if (!kept && engine::HasCurrent())
            engine::Current().Console("gamenet: " + kept.Message());
    }
    // The list is emptied before any waiter is called, so one that calls Login again starts a new
    // question instead of adding to the list being walked.
    auto waiters = std::move(mSignInWaiters);
    mSignInWaiters.clear();
    for (auto& done : waiters)
        if (done)
            done(ok);
}

void DesktopGameNetworkClient::SubmitScore(const std::string& leaderboardId, double value)
{
    // Without a store or a signed-in player the score is dropped, and the caller is not told.
    if (!EnsureOpen())
        return;
    // The service keeps scores of signed-in players only.
    if (auto player = mStore.SignedInPlayer())
        mStore.SubmitScore(leaderboardId, *player, value, NowSeconds());
}

void DesktopGameNetworkClient::ReportAchievement(const std::string& achievementId, double percentComplete,
                                                 bool showBanner)
{
    if (!EnsureOpen())
        return;
    const auto player = mStore.SignedInPlayer();
    if (!player)
        return;
    // The old state has to be read before the new report is stored. Going from 40 to 100 shows the
    // banner; 100 reported again, or a report of 60, does not.
    bool wasComplete = false;
    for (const auto& a : mStore.Achievements(player->id))
        if (a.id == achievementId && a.percent >= 100)
            wasComplete = true;
    mStore.ReportAchievement(player->id, achievementId, percentComplete, NowSeconds());
    // Re-reports of what the service already holds pass silently, as on the real services.
    if (showBanner && !wasComplete && percentComplete >= 100)
        ShowBanner("Achievement unlocked: " + TitleOf(mCatalogue.achievements, achievementId));
}

void DesktopGameNetworkClient::ShowLeaderboards(std::optional<LeaderboardScope> scope)
{
    if (!EnsureOpen())
        return;
    // The player is passed on as it is, possibly none: looking at the boards does not require a
    // sign-in and does not start one.
    ShowPanel(GameNetworkViews::Leaderboards(mStore, mCatalogue, mNetwork, mStore.SignedInPlayer(), scope));
}

void DesktopGameNetworkClient::ShowAchievements()
{
    if (!EnsureOpen())
        return;
    ShowPanel(GameNetworkViews::Achievements(mStore, mCatalogue, mStore.SignedInPlayer()));
}

void DesktopGameNetworkClient::ShowPanel(std::unique_ptr<OverlayPanel> panel)
{
    ClosePanel();
    // The overlay owns the panel, and mPanel is only a reference that may go empty when the panel
    // removes itself.
    mPanel = engine::RefTo(*engine::Current().GetStage().Overlay().Add(std::move(panel)));
}

void DesktopGameNetworkClient::ClosePanel()
{
    if (mPanel.Id() == 0 || !engine::HasCurrent())
        return;
    // The panel may have closed itself already; then the reference is empty.
    if (OverlayPanel* open = mPanel.Get())
        open->RemoveSelf();
    mPanel.Reset();
    // A view that replaces the alias keyboard ends its sign-in: unanswered, as cancelled.
    if (mAliasPanelOpen)
    {
        // The flag goes down before the waiters are answered, because one of them may open a panel
        // and come back into this method.
        mAliasPanelOpen = false;
        FinishSignIn(std::nullopt);
    }
}

void DesktopGameNetworkClient::ShowBanner(const std::string& text)
{
    auto& eng = engine::Current();
    const double W = eng.Content().width;
    auto banner = std::make_unique<engine::Group>();
    banner->SetPosition(W / 2, 70);
    // Leaves at least 20 on either side: a content width of 600 gives a plate of 560, and from 680
    // up it stays at 640.
    const double plateWidth = std::min(W - 40, 640.0);
    // The radius is half the height, which makes the ends half circles. The 38 in the label's room
    // below is this radius, so the two change together.
    auto* plate = banner->New<engine::RoundedRect>(plateWidth, 76, 38);
    plate->SetFillColor(40, 44, 56, 235);
    plate->SetStrokeColor(120, 200, 140);
    plate->SetStrokeWidth(3);
    auto* label = banner->New<engine::Text>(text, OverlayPanel::FONT, 28);
    label->SetColor(255, 255, 255);
    // A long achievement title would run into the plate's rounded ends: keep the text inside
    // the straight part of the plate, narrowing it rather than cutting it.
    const double room = plateWidth - 2 * 38;
    // On a 640 plate the room is 564, so a label 705 wide is scaled to 0.8 of its width; a shorter
    // one is left alone, not stretched.
    if (label->Width() > room)
        label->SetXScale(room / label->Width());
    auto* raw = eng.GetStage().Overlay().Add(std::move(banner));
    // Bound to the banner, so taking it down early also drops the timer.
    eng.GetTimers().After(
        BANNER_MS, [raw] { raw->RemoveSelf(); }, raw);
}
} // namespace services
