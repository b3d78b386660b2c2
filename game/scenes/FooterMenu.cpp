#include "game/scenes/FooterMenu.h"

#include "game/core/DeviceHelper.h"
#include "game/core/SceneManager.h"
#include "game/media/Sheets.h"
#include "game/media/SoundFactory.h"
#include "game/online/GameNetworkHelper.h"
#include "game/popups/BasePopupFactory.h"
#include "game/popups/FacebookPopupFactory.h"
#include "game/popups/InfoPopupFactory.h"
#include "game/save/Settings.h"

#include "engine/system/Engine.h"

#include <optional>

namespace game
{
namespace
{
constexpr const char* CATALOGUE_PATH = "/download/";
constexpr const char* CATALOGUE_QUERY = "?g=quillomat-free&c=more-apps";

double ContentWidth()
{
    return engine::Current().Content().width;
}

// The frame's unscaled width, 0 when the atlas lacks it.
double FrameWidth(const std::string& frame)
{
    const engine::SheetInfo& info = Sheets::Get().Sheet2Info;
    const std::optional<int> index = info.GetFrameIndex(frame);
    return index ? info.Frame(*index).DrawnWidth() : 0;
}

// An atlas button of Sheet2, scaled and named for the driver, or nullptr when the atlas lacks
// the frame (a broken asset tree still gives a screen, without that piece).
std::unique_ptr<AtlasButton> Sheet2Button(const std::string& frame, double scale, const char* name,
                                          ButtonCallback onRelease)
{
    const Sheets& sheets = Sheets::Get();
    const std::optional<int> index = sheets.Sheet2Info.GetFrameIndex(frame);
    if (!index)
        return nullptr;
    auto button = BasePopupFactory::Get().CreateButton2(sheets.Sheet2, *index, std::move(onRelease));
    button->DoScale(scale);
    button->SetName(name);
    return button;
}

// A Normal/Pressed pair; each of its buttons' releases runs the given action.
std::unique_ptr<ButtonPair> MakePair(const std::string& normalFrame, const std::string& pressedFrame,
                                     double scale, const char* name, ButtonCallback onNormal,
                                     ButtonCallback onPressed)
{
    auto pair = std::make_unique<ButtonPair>();
    if (auto normal = Sheet2Button(normalFrame, scale, name, std::move(onNormal)))
        pair->Normal = pair->Add(std::move(normal));
    if (auto pressed = Sheet2Button(pressedFrame, scale, name, std::move(onPressed)))
        pair->Pressed = pair->Add(std::move(pressed));
    return pair;
}

double DisplayedWidth(const engine::DisplayObject* object)
{
    return object ? object->Width() * object->XScale() : 0;
}
} // namespace

void ButtonPair::ShowPressed(bool pressed)
{
    if (Normal)
        Normal->SetVisible(!pressed);
    if (Pressed)
        Pressed->SetVisible(pressed);
}

bool ButtonPair::IsPressedShown() const
{
    return Pressed && Pressed->IsVisible();
}

std::unique_ptr<FooterMenu> FooterMenu::Create()
{
    auto footer = std::make_unique<FooterMenu>();
    footer->AddRow();
    footer->ResetButtons();
    footer->AddBar();
    footer->RefreshMusic();
    footer->RefreshSFX();
    const bool tall = DeviceHelper::IsLoaded() && DeviceHelper::Get().IsTall();
    footer->SetY(-(tall ? ROW_RISE_TALL : ROW_RISE));
    return footer;
}

void FooterMenu::AddRow()
{
    // Every handler below runs from a button inside this footer, so the footer lives while
    // it runs.
    auto settings = MakePair(
        "SettingsButton", "SettingsButton", ROW_SCALE, "settings",
        [this](const engine::TouchEvent&) { OpenBar(); }, [this](const engine::TouchEvent&) { CloseBar(); });
    settings->ShowPressed(false);
    SettingsButton = Add(std::move(settings));

    if (auto moreApps = Sheet2Button("MoreAppsButton", ROW_SCALE, "moreapps",
                                     [](const engine::TouchEvent&)
                                     {
                                         if (const std::string url = CatalogueUrl(); !url.empty())
                                             engine::Current().GetDevice().OpenUrl(url);
                                     }))
        MoreAppsButton = Add(std::move(moreApps));

    if (auto info =
            Sheet2Button("InfoButton", ROW_SCALE, "info",
                         [](const engine::TouchEvent&)
                         { SceneManager::Get().ShowWhenArrived([] { InfoPopupFactory::Get().Show(); }); }))
        InfoButton = Add(std::move(info));
}

void FooterMenu::ResetButtons()
{
    const double centre = ContentWidth() / 2;
    OriginalX = {centre - ROW_SPACING, centre, centre + ROW_SPACING};
    SettingsButton->SetPosition(OriginalX.Settings, 0);
    if (MoreAppsButton)
        MoreAppsButton->SetPosition(OriginalX.MoreApps, 0);
    if (InfoButton)
        InfoButton->SetPosition(OriginalX.Info, 0);
}

void FooterMenu::AddBar()
{
    // Added after the row, so it is drawn above the three buttons.
    auto bar = std::make_unique<SettingsBarGroup>();
    bar->SetPosition(ContentWidth() / 2 + BAR_X, BAR_Y);
    bar->SetAlpha(0);

    const Sheets& sheets = Sheets::Get();
    if (const std::optional<int> frame = sheets.Sheet2Info.GetFrameIndex("SettingsBar"))
    {
        auto background = std::make_unique<engine::Image>(sheets.Sheet2, *frame);
        background->SetScale(BAR_SCALE, BAR_SCALE);
        bar->Background = bar->Add(std::move(background));
    }

    const bool apple = DeviceHelper::IsLoaded() && DeviceHelper::Get().isApple;
    if (auto network = Sheet2Button(apple ? "Apple_GameCenterButton" : "Google_GameCenterButton", BAR_SCALE,
                                    "gamenetwork",
                                    [](const engine::TouchEvent&)
                                    {
                                        GameNetworkHelper& helper = GameNetworkHelper::Get();
                                        if (!helper.IsConnected())
                                            helper.Connect();
                                        else
                                            helper.ShowLeaderBoard();
                                    }))
        bar->GameCenter = bar->Add(std::move(network));

    if (auto facebook =
            Sheet2Button("FacebookButton", BAR_SCALE, "facebook",
                         [](const engine::TouchEvent&) {
                             SceneManager::Get().ShowWhenArrived([] { FacebookPopupFactory::Get().Show(); });
                         }))
        bar->Facebook = bar->Add(std::move(facebook));

    auto setMusic = [this](bool on)
    {
        return [this, on](const engine::TouchEvent&)
        {
            SoundFactory::Get().EnableMusic(on);
            RefreshMusic();
        };
    };
    bar->Music = bar->Add(
        MakePair("MusicOffButton", "MusicOnButton", BAR_SCALE, "music", setMusic(true), setMusic(false)));
    // The button's click plays before this runs, so switching effects off still clicks.
    auto setSFX = [this](bool on)
    {
        return [this, on](const engine::TouchEvent&)
        {
            SoundFactory::Get().EnableSFX(on);
            RefreshSFX();
        };
    };
    bar->SFX =
        bar->Add(MakePair("SFXOffButton", "SFXOnButton", BAR_SCALE, "sfx", setSFX(true), setSFX(false)));

    SettingsBar = Add(std::move(bar));
    LayOutControls();
}

void FooterMenu::LayOutControls()
{
    // The controls' x values run from the bar's left end and place each control's left edge,
    // one after another with a 15-unit gap; the sound-effect toggle instead follows the music
    // toggle by 1.35 times the toggle's displayed width less 30. All sit on the bar's middle
    // line.
    SettingsBarGroup& bar = *SettingsBar;
    const double barLeft = -DisplayedWidth(bar.Background) / 2;
    auto place = [barLeft](engine::DisplayObject* control, double left)
    {
        if (control)
            control->SetPosition(barLeft + left + DisplayedWidth(control) / 2, 0);
    };
    auto pairWidth = [](const ButtonPair* pair)
    { return pair && pair->Normal ? DisplayedWidth(pair->Normal) : 0; };

    const double network = CONTROL_FIRST_X;
    const double facebook = network + DisplayedWidth(bar.GameCenter) + CONTROL_GAP;
    const double music = facebook + DisplayedWidth(bar.Facebook) + CONTROL_GAP;
    const double sfx = music + BAR_SCALE * pairWidth(bar.Music) - SFX_TOGGLE_BACK;
    place(bar.GameCenter, network);
    place(bar.Facebook, facebook);
    // A pair is a group whose buttons sit on its origin: its centre is where they are.
    if (bar.Music)
        bar.Music->SetPosition(barLeft + music + pairWidth(bar.Music) / 2, 0);
    if (bar.SFX)
        bar.SFX->SetPosition(barLeft + sfx + pairWidth(bar.SFX) / 2, 0);
}

double FooterMenu::SettingsOpenX()
{
    return ContentWidth() / 2 - FrameWidth("SettingsBar") / 2 - FrameWidth("SettingsButton") * ROW_SCALE / 2 -
           SETTINGS_OVERLAP;
}

std::string FooterMenu::CatalogueUrl()
{
    const std::string host =
        Settings::IsLoaded() ? Settings::Get().String("web.moreAppsHost") : std::string();
    if (host.empty())
        return {};
    return "https://" + host + CATALOGUE_PATH + CATALOGUE_QUERY;
}

void FooterMenu::CancelMovements()
{
    engine::Tweens& tweens = engine::Current().GetTweens();
    for (engine::DisplayObject* piece : std::initializer_list<engine::DisplayObject*>{
             MoreAppsButton, SettingsBar, SettingsButton, InfoButton})
        if (piece)
            tweens.CancelAll(piece);
}

void FooterMenu::OpenBar()
{
    SettingsButton->ShowPressed(true);
    CancelMovements();
    const double out = ContentWidth() + FLOWN_OUT_MARGIN;
    // Beyond the edge a flown-out button still reaches a few units into the screen; hidden
    // there, it neither shows as a sliver nor takes the touches meant for the bar.
    FlyTo(InfoButton, out, Arrival::Hide);
    FlyTo(MoreAppsButton, out, Arrival::Hide);
    FlyTo(SettingsButton, SettingsOpenX());
    engine::TweenTo fade;
    fade.alpha = 1;
    fade.timeMs = FADE_MS;
    fade.delayMs = FADE_DELAY_MS;
    fade.easing = engine::Easing::InOutSine;
    engine::Current().GetTweens().To(SettingsBar, std::move(fade));
}

void FooterMenu::CloseBar()
{
    SettingsButton->ShowPressed(false);
    CancelMovements();
    engine::TweenTo fade;
    fade.alpha = 0;
    fade.timeMs = FADE_MS;
    fade.easing = engine::Easing::InOutSine;
    // Runs only if the fade ends: an opening started meanwhile cancels it, and the row
    // stays where the opening sends it.
    fade.onComplete = [this]
    {
        FlyTo(SettingsButton, OriginalX.Settings);
        FlyTo(MoreAppsButton, OriginalX.MoreApps);
        FlyTo(InfoButton, OriginalX.Info);
    };
    engine::Current().GetTweens().To(SettingsBar, std::move(fade));
}

// The row's buttons move sideways with the same elastic fly in both directions. A button
// shows as it sets off (one hidden off screen comes back into view) and, flown out, hides
// once it has arrived.
void FooterMenu::FlyTo(engine::DisplayObject* piece, double x, Arrival arrival)
{
    if (!piece)
        return;
    piece->SetVisible(true);
    engine::TweenTo to;
    to.x = x;
    to.timeMs = FLY_MS;
    to.easing = engine::Easing::OutElastic;
    if (arrival == Arrival::Hide)
        // Runs only if the fly ends; the tween is bound to the piece, which lives while it runs.
        to.onComplete = [piece] { piece->SetVisible(false); };
    engine::Current().GetTweens().To(piece, std::move(to));
}

void FooterMenu::RefreshMusic()
{
    if (SettingsBar && SettingsBar->Music)
        SettingsBar->Music->ShowPressed(SoundFactory::Get().IsMusicEnabled());
}

void FooterMenu::RefreshSFX()
{
    if (SettingsBar && SettingsBar->SFX)
        SettingsBar->SFX->ShowPressed(SoundFactory::Get().IsSFXEnabled());
}

bool FooterMenu::IsBarOpen() const
{
    return SettingsButton && SettingsButton->IsPressedShown();
}

bool FooterMenu::MusicShownOn() const
{
    return SettingsBar && SettingsBar->Music && SettingsBar->Music->IsPressedShown();
}

bool FooterMenu::SFXShownOn() const
{
    return SettingsBar && SettingsBar->SFX && SettingsBar->SFX->IsPressedShown();
}
} // namespace game
