/*
 * Builds popups and carries them from the opening animation to removal. Place puts together a
 * backdrop that takes touches, a centred window group and an optional close button, then gives the
 * popup to the engine's root; the factory keeps only references, which it uses to list popups.
 * Show and Close drive the scale and fade tweens, and the end of the closing shrink removes the
 * popup. Positions inside the window count from its centre, with negative y towards the top.
 * Buttons made here play the click on release, before their callback runs.
 */
#include "game/popups/BasePopupFactory.h"

#include "game/media/SoundFactory.h"

#include "engine/anim/Tweens.h"
#include "engine/core/DecimalText.h"
#include "engine/system/Engine.h"

#include "game/core/DeviceHelper.h"
#include "game/online/GameNetworkHelper.h"

namespace game
{
QUILLO_SINGLETON_IMPL(BasePopupFactory)

namespace
{
constexpr const char* BACKDROP_IMAGE = "images/popup-Background.png";
constexpr const char* CLOSE_BUTTON_IMAGE = "images/AdPopup/CloseButton.png";
constexpr double CLOSE_BUTTON_SIZE = 58;
constexpr double CLOSE_BUTTON_INSET = 40; // from the window's right and top edges to its centre
constexpr double HEADING_TOP_GAP = 40;
// A popup with a close button has its heading at this fixed height, whatever the size of the
// window or the heading.
constexpr double CLOSEABLE_HEADING_Y = -250;
constexpr double FOOTER_SIDE_INSET = 40;
constexpr double FOOTER_BOTTOM_INSET = 50;
// CreateButton also cuts the image by this size, so the footer images must hold two 222 by 75
// frames, one above the other.
constexpr double FOOTER_BUTTON_W = 222;
constexpr double FOOTER_BUTTON_H = 75;

void PlayClick()
{
    // Sound is optional: without a SoundFactory the buttons work silently.
    if (SoundFactory::IsLoaded())
        SoundFactory::Get().PlaySFX("Button");
}

} // namespace

// --- AtlasButton -----------------------------------------------------------------------------

namespace
{
double FrameWidth(const engine::ImageSheet& sheet, int frame)
{
    // Frames count from 1. A number outside the sheet gives size 0 instead of reading past the
    // frame list.
    return frame >= 1 && frame <= sheet.Info().FrameCount() ? sheet.Info().Frame(frame).DrawnWidth() : 0;
}
double FrameHeight(const engine::ImageSheet& sheet, int frame)
{
    return frame >= 1 && frame <= sheet.Info().FrameCount() ? sheet.Info().Frame(frame).DrawnHeight() : 0;
}
} // namespace

// The sheet must not be null, since it is dereferenced for the size. It is passed on as a copy,
// not moved, because the order in which arguments are evaluated is not fixed and a move could
// empty it before FrameWidth reads it. Both button states use the same frame, so the press is
// shown by tint alone.
AtlasButton::AtlasButton(std::shared_ptr<const engine::ImageSheet> sheet, int frame, ButtonCallback onRelease)
    : engine::Button(sheet, frame, frame, FrameWidth(*sheet, frame), FrameHeight(*sheet, frame),
                     [this](const engine::TouchEvent& e) { OnEvent(e); }),
      mOnRelease(std::move(onRelease))
{
}

void AtlasButton::OnEvent(const engine::TouchEvent& e)
{
    switch (e.phase)
    {
    case engine::Phase::Began:
        ApplyTint(BasePopupFactory::PRESSED_TINT);
        break;
    case engine::Phase::Ended:
    {
        // The tint is restored before the callback, since the button may not exist afterwards.
        ApplyTint(255);
        PlayClick();
        // The callback may remove this button; run a copy and touch no member after it.
        ButtonCallback callback = mOnRelease;
        if (callback)
            callback(e);
        break;
    }
    case engine::Phase::Cancelled:
        // A cancelled touch only restores the look; neither the click nor the callback follows.
        ApplyTint(255);
        break;
    case engine::Phase::Moved:
        break;
    }
}

void AtlasButton::ApplyTint(int level)
{
    // Level 255 multiplies by one, which is the untinted state; any lower level darkens the
    // button.
    mTinted = level != 255;
    // A group's tint multiplies into its children, so the frames need none of their own.
    SetTint(level, level, level);
}

// --- Popup -----------------------------------------------------------------------------------

Popup& Popup::Show()
{
    // A second call, or a call on a popup that is not open, changes nothing, so the opening
    // animation cannot restart halfway.
    if (mShown || !IsOpen())
        return *this;
    mShown = true;
    auto& tweens = engine::Current().GetTweens();
    // The starting values are set before the tweens, which give only their targets: the window
    // grows from MIN_SCALE to 1 while the backdrop goes from alpha 0 to 1.
    mWindow->SetScale(BasePopupFactory::MIN_SCALE, BasePopupFactory::MIN_SCALE);
    mBackground->SetAlpha(0);
    engine::TweenTo grow;
    grow.xScale = 1;
    grow.yScale = 1;
    grow.timeMs = BasePopupFactory::SHOW_SCALE_MS;
    grow.easing = engine::Easing::OutElastic;
    tweens.To(mWindow, std::move(grow));
    engine::TweenTo fadeIn;
    fadeIn.alpha = 1;
    fadeIn.timeMs = BasePopupFactory::SHOW_FADE_MS;
    fadeIn.easing = engine::Easing::InOutExpo;
    tweens.To(mBackground, std::move(fadeIn));
    return *this;
}

void Popup::Close()
{
    if (!IsOpen())
        return;
    mClosing = true;
    auto& tweens = engine::Current().GetTweens();
    // Closing during the opening animation: the opening stops where it is and the window
    // shrinks from there, so only one tween ever drives each property.
    tweens.CancelAll(mWindow);
    tweens.CancelAll(mBackground);
    engine::TweenTo fadeOut;
    fadeOut.alpha = 0;
    fadeOut.timeMs = BasePopupFactory::CLOSE_FADE_MS;
    fadeOut.easing = engine::Easing::InOutExpo;
    tweens.To(mBackground, std::move(fadeOut));
    engine::TweenTo shrink;
    shrink.xScale = BasePopupFactory::MIN_SCALE;
    shrink.yScale = BasePopupFactory::MIN_SCALE;
    shrink.timeMs = BasePopupFactory::CLOSE_SCALE_MS;
    shrink.easing = engine::Easing::InQuart;
    // RemoveSelf cancels the backdrop's longer fade; the popup is freed at the end of the frame.
    shrink.onComplete = engine::Bind(*this, [this] { RemoveSelf(); });
    tweens.To(mWindow, std::move(shrink));
}

engine::Image* Popup::SetHeading(const std::string& file, double width, double height)
{
    auto heading = std::make_unique<engine::Image>(file, width, height);
    // Without a close button the heading's top edge sits 40 below the window's top. For a window
    // 600 high and a heading 100 high, y is -300 + 50 + 40 = -210, so the heading spans -260 to
    // -160. The close button and the window size must be set by then, which Place does.
    heading->SetPosition(0, mCloseButton ? CLOSEABLE_HEADING_Y
                                         : -mCords.Height / 2 + height / 2 + HEADING_TOP_GAP);
    return mWindow->Add(std::move(heading));
}

engine::DisplayObject* Popup::AddElement(std::unique_ptr<engine::DisplayObject> object)
{
    // A null object is accepted and adds nothing, so the caller has to check the result before
    // using it.
    if (!object)
        return nullptr;
    return mWindow->Insert(std::move(object));
}

void Popup::AddFooterIcons()
{
    auto& factory = BasePopupFactory::Get();
    // The buttons are placed by their centres. In a window 600 by 800, y is 400 - 50 - 37.5 =
    // 312.5 and the x values are -149 and 149. A window narrower than 524, twice 40 + 222, would
    // make the two overlap.
    const double y = mCords.Height / 2 - FOOTER_BOTTOM_INSET - FOOTER_BUTTON_H / 2;
    // The factory gives null on a device that is neither Android nor Apple, and the footer then
    // stays empty.
    if (auto leader = factory.CreateLeaderBoardButton())
    {
        leader->SetPosition(-mCords.Width / 2 + FOOTER_SIDE_INSET + FOOTER_BUTTON_W / 2, y);
        mWindow->Add(std::move(leader));
    }
    if (auto achievements = factory.CreateAchievementsButton())
    {
        achievements->SetPosition(mCords.Width / 2 - FOOTER_SIDE_INSET - FOOTER_BUTTON_W / 2, y);
        mWindow->Add(std::move(achievements));
    }
}

nlohmann::json Popup::Dump() const
{
    // The text and the page are written as null when the popup has none, so the keys are present
    // in each dump.
    return {{"kind", Kind},
            {"text", DumpText ? nlohmann::json(*DumpText) : nlohmann::json(nullptr)},
            {"highscore", HighScore},
            {"page", mCarousel ? nlohmann::json(mCarousel->Current()) : nlohmann::json(nullptr)}};
}

// --- BasePopupFactory ------------------------------------------------------------------------

Popup& BasePopupFactory::Place(std::unique_ptr<Popup> popup, const std::string& windowImage, double width,
                               double height, Closeable closeable)
{
    popup->mCords = PopupCords{width, height};
    // Group::Add is named explicitly so that the backdrop and the window become direct children of
    // the popup itself.
    popup->mBackground = popup->Group::Add(CreateBackground());
    popup->mWindow = popup->Group::Add(CreateWindow(windowImage, width, height));
    if (closeable == Closeable::Yes)
    {
        // The reference is taken from the object, not from the unique_ptr, which is empty once the
        // popup has been moved into the root below.
        Popup& self = *popup;
        auto close = CreateButton(CLOSE_BUTTON_IMAGE, CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE,
                                  engine::Bind(self, [&self](const engine::TouchEvent&) { self.Close(); }));
        close->SetName("close");
        // In a window 600 by 800 the button's centre lands at x 260, y -360.
        close->SetPosition(width / 2 - CLOSE_BUTTON_INSET, -height / 2 + CLOSE_BUTTON_INSET);
        popup->mCloseButton = popup->Add(std::move(close));
    }
    // From here the root owns the popup, and the returned reference is valid only until the popup
    // is removed. Place does not start the opening; that is left to Show.
    Popup& placed = *engine::Current().Root().Add(std::move(popup));
    // References to popups already removed are cleared out here, at each new popup, which keeps
    // the list from growing over a long run.
    std::erase_if(mPopups, [](const engine::ObjectRef<Popup>& ref) { return !ref; });
    mPopups.push_back(engine::RefTo(placed));
    return placed;
}

std::unique_ptr<engine::Image> BasePopupFactory::CreateBackground()
{
    const auto& content = engine::Current().Content();
    auto backdrop = std::make_unique<engine::Image>(BACKDROP_IMAGE, content.width, content.height);
    backdrop->SetPosition(content.width / 2.0, content.height / 2.0);
    // It must take touches while it fades in from alpha 0 and out again.
    backdrop->SetHitTestable(true);
    // Answering true claims the touch, so it does not go on to what lies behind the popup.
    backdrop->SetTouchHandler([](const engine::TouchEvent&) { return true; });
    return backdrop;
}

std::unique_ptr<engine::Group> BasePopupFactory::CreateWindow(const std::string& windowImage, double width,
                                                              double height)
{
    const auto& content = engine::Current().Content();
    auto window = std::make_unique<engine::Group>();
    // Centring the group on the content is what makes the children's coordinates relative to the
    // window's middle.
    window->SetPosition(content.width / 2.0, content.height / 2.0);
    window->New<engine::Image>(windowImage, width, height);
    return window;
}

namespace
{
// The game-network icon for this device: Android first, then Apple; none elsewhere.
const char* DeviceIcon(const char* android, const char* apple)
{
    if (!DeviceHelper::IsLoaded())
        return nullptr;
    auto& device = DeviceHelper::Get();
    if (device.isAndroid)
        return android;
    if (device.isApple)
        return apple;
    return nullptr;
}
} // namespace

std::unique_ptr<engine::Button> BasePopupFactory::CreateLeaderBoardButton()
{
    const char* file =
        DeviceIcon("images/icons/google_leaderboard.png", "images/icons/iphone_leaderboard.png");
    if (!file)
        return nullptr;
    auto button = CreateButton(file, FOOTER_BUTTON_W, FOOTER_BUTTON_H,
                               [](const engine::TouchEvent&)
                               {
                                   // The helper is looked up at the tap, not when the button is
                                   // made, so it may be loaded or replaced in between.
                                   if (GameNetworkHelper::IsLoaded())
                                       GameNetworkHelper::Get().ShowLeaderBoard();
                               });
    button->SetName("leaderboard");
    return button;
}

std::unique_ptr<engine::Button> BasePopupFactory::CreateAchievementsButton()
{
    const char* file =
        DeviceIcon("images/icons/google_achievement.png", "images/icons/iphone_achievements.png");
    if (!file)
        return nullptr;
    auto button = CreateButton(file, FOOTER_BUTTON_W, FOOTER_BUTTON_H,
                               [](const engine::TouchEvent&)
                               {
                                   if (GameNetworkHelper::IsLoaded())
                                       GameNetworkHelper::Get().ShowAchievements();
                               });
    button->SetName("achievements");
    return button;
}

std::unique_ptr<engine::Button> BasePopupFactory::CreateButton(const std::string& file, double width,
                                                               double height, ButtonCallback callback)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The image holds two frames stacked vertically: for 222 by 75 the whole sheet is 222 by 150.
    // The casts cut off fractions, so sizes should be whole numbers.
    auto sheet = engine::ImageSheet::FromGrid(file, w, h, 2, w, 2 * h);
    return std::make_unique<engine::Button>(sheet, 1, 2, width, height,
                                            [callback = std::move(callback)](const engine::TouchEvent& e)
                                            {
                                                // Only the release counts; the other phases are left
                                                // to the button's own handling.
                                                if (e.phase != engine::Phase::Ended)
                                                    return;
                                                PlayClick();
                                                if (callback)
                                                    callback(e);
                                            });
}

std::unique_ptr<AtlasButton> BasePopupFactory::CreateButton2(std::shared_ptr<const engine::ImageSheet> sheet,
                                                             int frame, ButtonCallback callback)
{
    return std::make_unique<AtlasButton>(std::move(sheet), frame, std::move(callback));
}

std::string BasePopupFactory::FontName()
{
    // Asks the engine's device, not DeviceHelper, so text can be made without that module.
    return engine::Current().GetDevice().PlatformName() == "Android" ? "Gotham-Black" : "Gotham Black";
}

std::unique_ptr<engine::Text> BasePopupFactory::CreateText(const std::string& text, double size)
{
    return std::make_unique<engine::Text>(text, FontName(), size);
}

std::unique_ptr<engine::Text> BasePopupFactory::CreateText(int value, double size)
{
    return CreateText(std::to_string(value), size);
}

std::unique_ptr<engine::Text> BasePopupFactory::CreateText(double value, double size)
{
    // std::to_string would turn 12.5 into "12.500000"; the shortest form keeps it at "12.5".
    return CreateText(engine::ShortestDecimal(value), size);
}

ButtonCallback BasePopupFactory::CloseThen(Popup& popup, ButtonCallback then)
{
    // Holds a reference that does not keep the popup alive, so the callback can outlive it. If the
    // popup is gone or no longer open, `then` is not run either.
    return [ref = engine::RefTo(popup), then = std::move(then)](const engine::TouchEvent& e)
    {
        Popup* p = ref.Get();
        if (!p || !p->IsOpen())
            return;
        // Close only starts the animation, so `then` runs while the popup is still shrinking and
        // may open another one.
        p->Close();
        if (then)
            then(e);
    };
}

engine::Button* BasePopupFactory::AddLeaveButton(Popup& popup, const std::string& file,
                                                 const std::string& name, double y, ButtonCallback then)
{
    // The image must hold two frames of 236 by 75. The popup is closed before `then` runs.
    auto button = CreateButton(file, 236, 75, CloseThen(popup, std::move(then)));
    button->SetName(name);
    button->SetPosition(0, y);
    return popup.Add(std::move(button));
}

std::vector<Popup*> BasePopupFactory::OpenPopups() const
{
    std::vector<Popup*> open;
    // Dead references can remain here, as only Place clears them, hence the null check. Popups
    // that were placed but not shown are left out; the rest come in the order they were placed.
    for (const auto& ref : mPopups)
        if (Popup* popup = ref.Get(); popup && popup->IsShown())
            open.push_back(popup);
    return open;
}

nlohmann::json BasePopupFactory::DumpPopups() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const Popup* popup : OpenPopups())
        list.push_back(popup->Dump());
    return list;
}
} // namespace game
