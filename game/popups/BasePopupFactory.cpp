#include "game/popups/BasePopupFactory.h"

#include "game/system/DriverHooks.h"
#include "game/system/SoundFactory.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"

#include "game/system/DeviceHelper.h"
#include "game/system/GameNetworkHelper.h"

#include <charconv>

namespace game
{
QUILLO_SINGLETON_IMPL(BasePopupFactory)

// The popup's outermost group. Its destructor is the one place that sees every way a popup can
// leave the screen (its own closing animation, or the whole display tree being torn down), so
// the record learns of it here and never points at freed display objects.
class PopupGroup : public engine::Group
{
  public:
    explicit PopupGroup(std::weak_ptr<Popup> popup) : mPopup(std::move(popup)) {}
    ~PopupGroup() override
    {
        if (auto popup = mPopup.lock())
            popup->MarkGone();
    }

  private:
    std::weak_ptr<Popup> mPopup;
};

namespace
{
constexpr const char* BACKDROP_IMAGE = "images/popup-Background.png";
constexpr const char* CLOSE_BUTTON_IMAGE = "images/AdPopup/CloseButton.png";
constexpr double CLOSE_BUTTON_SIZE = 58;
constexpr double CLOSE_BUTTON_INSET = 40; // from the window's right and top edges to its centre
constexpr double HEADING_TOP_GAP = 40;
constexpr double CLOSEABLE_HEADING_Y = -250;
constexpr double FOOTER_SIDE_INSET = 40;
constexpr double FOOTER_BOTTOM_INSET = 50;
constexpr double FOOTER_BUTTON_W = 222;
constexpr double FOOTER_BUTTON_H = 75;

void PlayClick()
{
    if (SoundFactory::IsLoaded())
        SoundFactory::Get().PlaySFX("Button");
}

std::string ShortestDecimal(double value)
{
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}
} // namespace

// --- AtlasButton -----------------------------------------------------------------------------

namespace
{
double FrameWidth(const engine::ImageSheet& sheet, int frame)
{
    return frame >= 1 && frame <= sheet.Info().FrameCount() ? sheet.Info().Frame(frame).DrawnWidth() : 0;
}
double FrameHeight(const engine::ImageSheet& sheet, int frame)
{
    return frame >= 1 && frame <= sheet.Info().FrameCount() ? sheet.Info().Frame(frame).DrawnHeight() : 0;
}
} // namespace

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
        ApplyTint(255);
        PlayClick();
        // The callback may remove this button; run a copy and touch no member after it.
        ButtonCallback callback = mOnRelease;
        if (callback)
            callback(e);
        break;
    }
    case engine::Phase::Cancelled:
        ApplyTint(255);
        break;
    case engine::Phase::Moved:
        break;
    }
}

void AtlasButton::ApplyTint(int level)
{
    mTinted = level != 255;
    // A group's tint multiplies into its children, so the frames need none of their own.
    SetTint(level, level, level);
}

// --- Popup -----------------------------------------------------------------------------------

void Popup::BaseShow()
{
    if (mShown || !IsLive())
        return;
    mShown = true;
    auto& tweens = engine::Current().GetTweens();
    Window->SetScale(BasePopupFactory::MIN_SCALE, BasePopupFactory::MIN_SCALE);
    Background->SetAlpha(0);
    engine::TweenTo grow;
    grow.xScale = 1;
    grow.yScale = 1;
    grow.timeMs = BasePopupFactory::SHOW_SCALE_MS;
    grow.easing = engine::Easing::OutElastic;
    tweens.To(Window, std::move(grow));
    engine::TweenTo fadeIn;
    fadeIn.alpha = 1;
    fadeIn.timeMs = BasePopupFactory::SHOW_FADE_MS;
    fadeIn.easing = engine::Easing::InOutExpo;
    tweens.To(Background, std::move(fadeIn));
}

void Popup::BaseClose()
{
    if (!IsLive())
        return;
    mClosing = true;
    auto& tweens = engine::Current().GetTweens();
    // Closing during the opening animation: the opening stops where it is and the window
    // shrinks from there, so only one tween ever drives each property.
    tweens.CancelAll(Window);
    tweens.CancelAll(Background);
    engine::TweenTo fadeOut;
    fadeOut.alpha = 0;
    fadeOut.timeMs = BasePopupFactory::CLOSE_FADE_MS;
    fadeOut.easing = engine::Easing::InOutExpo;
    tweens.To(Background, std::move(fadeOut));
    engine::TweenTo shrink;
    shrink.xScale = BasePopupFactory::MIN_SCALE;
    shrink.yScale = BasePopupFactory::MIN_SCALE;
    shrink.timeMs = BasePopupFactory::CLOSE_SCALE_MS;
    shrink.easing = engine::Easing::InQuart;
    // The tween is bound to the window, so it cannot outlive the popup's display objects; the
    // weak pointer covers the record itself.
    std::weak_ptr<Popup> weak = weak_from_this();
    shrink.onComplete = [weak]
    {
        if (auto self = weak.lock())
            self->Remove();
    };
    tweens.To(Window, std::move(shrink));
}

void Popup::Remove()
{
    if (mRemoved || !VisualGroup)
        return;
    // RemoveSelf cancels the backdrop's longer fade; the group is freed at the end of the
    // frame, and its destructor finds the record already marked.
    engine::Group* group = VisualGroup;
    MarkGone();
    group->RemoveSelf();
}

void Popup::MarkGone()
{
    if (mRemoved)
        return;
    // Forgetting the record may drop the factory's reference; keep this object alive until
    // the end of the function.
    auto self = shared_from_this();
    const uint64_t id = mGroupId;
    mRemoved = true;
    VisualGroup = nullptr;
    Background = nullptr;
    Window = nullptr;
    CloseButton = nullptr;
    Carousel = nullptr;
    OnGone();
    if (BasePopupFactory::IsLoaded())
        BasePopupFactory::Get().Forget(id);
}

engine::Image* Popup::BaseSetHeading(const std::string& file, double width, double height)
{
    if (!Window)
        return nullptr;
    auto heading = std::make_unique<engine::Image>(file, width, height);
    heading->SetPosition(0, -VisualCords.Height / 2 + height / 2 + HEADING_TOP_GAP);
    return Window->Add(std::move(heading));
}

engine::DisplayObject* Popup::BaseAddElement(std::unique_ptr<engine::DisplayObject> object)
{
    if (!Window || !object)
        return nullptr;
    return Window->Insert(std::move(object));
}

void Popup::BaseAddFooterIcons()
{
    if (!Window)
        return;
    auto& factory = BasePopupFactory::Get();
    const double y = VisualCords.Height / 2 - FOOTER_BOTTOM_INSET - FOOTER_BUTTON_H / 2;
    if (auto leader = factory.CreateLeaderBoardButton())
    {
        leader->SetPosition(-VisualCords.Width / 2 + FOOTER_SIDE_INSET + FOOTER_BUTTON_W / 2, y);
        Window->Add(std::move(leader));
    }
    if (auto achievements = factory.CreateAchievementsButton())
    {
        achievements->SetPosition(VisualCords.Width / 2 - FOOTER_SIDE_INSET - FOOTER_BUTTON_W / 2, y);
        Window->Add(std::move(achievements));
    }
}

nlohmann::json Popup::Dump() const
{
    return {{"kind", Kind},
            {"text", DumpText ? nlohmann::json(*DumpText) : nlohmann::json(nullptr)},
            {"highscore", HighScore},
            {"page", Carousel ? nlohmann::json(Carousel->Current()) : nlohmann::json(nullptr)}};
}

// --- BasePopupFactory ------------------------------------------------------------------------

BasePopupFactory::BasePopupFactory()
{
    // Reloading the factory replaces this hook with an identical one, so it is never erased.
    DriverHooks::Get().members["popups"] = []
    { return BasePopupFactory::IsLoaded() ? BasePopupFactory::Get().DumpPopups() : nlohmann::json(nullptr); };
}

BasePopupFactory::~BasePopupFactory() = default;

PopupPtr BasePopupFactory::CreateBasePopup(const std::string& windowImage, double width, double height,
                                           PopupPtr record)
{
    auto& eng = engine::Current();
    PopupPtr popup = record ? std::move(record) : std::make_shared<Popup>();
    popup->VisualCords = PopupCords{width, height};

    auto group = std::make_unique<PopupGroup>(popup);
    popup->Background = group->Add(CreateBackground());
    popup->Window = group->Add(CreateWindow(windowImage, width, height));
    popup->mGroupId = group->Id();
    popup->VisualGroup = eng.Root().Add(std::move(group));
    mPopups.emplace_back(popup->mGroupId, popup);

    // The defaults call through the record they belong to; a std::function member never
    // outlives its record, so capturing the raw pointer is safe.
    Popup* self = popup.get();
    popup->Show = [self]
    {
        self->BaseShow();
        return self->shared_from_this();
    };
    popup->Close = [self] { self->BaseClose(); };
    popup->SetHeading = [self](const std::string& file, double w, double h)
    { return self->BaseSetHeading(file, w, h); };
    popup->AddElement = [self](std::unique_ptr<engine::DisplayObject> object)
    { return self->BaseAddElement(std::move(object)); };
    popup->AddFooterIcons = [self] { self->BaseAddFooterIcons(); };
    return popup;
}

PopupPtr BasePopupFactory::CreateCloseableBasePopup(const std::string& windowImage, double width,
                                                    double height, PopupPtr record)
{
    PopupPtr popup = CreateBasePopup(windowImage, width, height, std::move(record));
    std::weak_ptr<Popup> weak = popup;
    // Looks up Close when released, so a popup that replaced its Close gets the replacement.
    auto close = CreateButton(CLOSE_BUTTON_IMAGE, CLOSE_BUTTON_SIZE, CLOSE_BUTTON_SIZE,
                              [weak](const engine::TouchEvent&)
                              {
                                  if (auto p = weak.lock(); p && p->Close)
                                      p->Close();
                              });
    close->SetName("close");
    close->SetPosition(width / 2 - CLOSE_BUTTON_INSET, -height / 2 + CLOSE_BUTTON_INSET);
    popup->CloseButton = popup->Add(std::move(close));

    Popup* self = popup.get();
    popup->SetHeading = [self](const std::string& file, double w, double h)
    {
        engine::Image* heading = self->BaseSetHeading(file, w, h);
        if (heading)
            heading->SetY(CLOSEABLE_HEADING_Y);
        return heading;
    };
    return popup;
}

std::unique_ptr<engine::Image> BasePopupFactory::CreateBackground()
{
    const auto& content = engine::Current().Content();
    auto backdrop = std::make_unique<engine::Image>(BACKDROP_IMAGE, content.width, content.height);
    backdrop->SetPosition(content.width / 2.0, content.height / 2.0);
    // It must take touches while it fades in from alpha 0 and out again.
    backdrop->SetHitTestable(true);
    backdrop->SetTouchHandler([](const engine::TouchEvent&) { return true; });
    return backdrop;
}

std::unique_ptr<engine::Group> BasePopupFactory::CreateWindow(const std::string& windowImage, double width,
                                                              double height)
{
    const auto& content = engine::Current().Content();
    auto window = std::make_unique<engine::Group>();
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
    auto sheet = engine::ImageSheet::FromGrid(file, w, h, 2, w, 2 * h);
    return std::make_unique<engine::Button>(sheet, 1, 2, width, height,
                                            [callback = std::move(callback)](const engine::TouchEvent& e)
                                            {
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
    return CreateText(ShortestDecimal(value), size);
}

ButtonCallback BasePopupFactory::CloseThen(const PopupPtr& popup, ButtonCallback then)
{
    std::weak_ptr<Popup> weak = popup;
    return [weak, then = std::move(then)](const engine::TouchEvent& e)
    {
        auto p = weak.lock();
        if (!p || !p->IsLive())
            return;
        if (p->Close)
            p->Close();
        if (then)
            then(e);
    };
}

engine::Button* BasePopupFactory::AddLeaveButton(const PopupPtr& popup, const std::string& file,
                                                 const std::string& name, double y, ButtonCallback then)
{
    auto button = CreateButton(file, 236, 75, CloseThen(popup, std::move(then)));
    button->SetName(name);
    button->SetPosition(0, y);
    return popup->Add(std::move(button));
}

std::vector<PopupPtr> BasePopupFactory::OpenPopups() const
{
    std::vector<PopupPtr> open;
    for (const auto& [id, popup] : mPopups)
        if (popup->IsShown() && !popup->IsRemoved())
            open.push_back(popup);
    return open;
}

nlohmann::json BasePopupFactory::DumpPopups() const
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& popup : OpenPopups())
        list.push_back(popup->Dump());
    return list;
}

void BasePopupFactory::Forget(uint64_t visualGroupId)
{
    std::erase_if(mPopups, [visualGroupId](const auto& entry) { return entry.first == visualGroupId; });
}
} // namespace game
