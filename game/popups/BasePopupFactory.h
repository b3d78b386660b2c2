#pragma once

#include "game/core/Singleton.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/ImageSheet.h"
#include "engine/display/ObjectRef.h"
#include "engine/display/Text.h"
#include "engine/input/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game
{
using ButtonCallback = std::function<void(const engine::TouchEvent&)>;

// A button showing one atlas frame at its own size. It is tinted grey (160 of 255 per channel)
// from the moment a touch begins on it until that touch ends or is cancelled.
class AtlasButton : public engine::Button
{
  public:
    AtlasButton(std::shared_ptr<const engine::ImageSheet> sheet, int frame, ButtonCallback onRelease);

    // Sets the horizontal and vertical scale to the same value.
    void DoScale(double scale) { SetScale(scale, scale); }
    bool IsTinted() const { return mTinted; }

  private:
    void OnEvent(const engine::TouchEvent& e);
    void ApplyTint(int level);
    ButtonCallback mOnRelease;
    bool mTinted = false;
};

// The window's size in content units, fixed when the popup is made.
struct PopupCords
{
    double Width = 0;
    double Height = 0;
};

// One modal window: a full-screen backdrop that takes every touch, with a window group centred
// on the content area above it. Everything the popup shows is a child of Window, in window
// coordinates (origin at the window's centre, y downwards), so it scales with the window.
//
// The popup is its own outermost group (what a popup's VisualGroup is): BasePopupFactory puts
// it in the engine's root, above every scene, and the tree owns it. A popup kind with a
// different Close or SetHeading derives from it and overrides them. Whoever keeps hold of a
// popup past the current call keeps an engine::ObjectRef to it, which resolves to null once
// the popup is removed (its closing animation ended, or the display tree was torn down).
class Popup : public engine::Group
{
  public:
    // Starts the opening animation, once. Returns the popup for the factories' last line.
    Popup& Show();
    // Starts the closing animation; the popup removes itself when the window's shrinking
    // ends. Ignored while closing, so the popup is removed exactly once. An override should
    // call Popup::Close() to animate and remove the popup.
    virtual void Close();
    // Heading image file, width, height; returns the image so the caller may move it. A
    // closeable popup puts the heading's centre at y = -250.
    virtual engine::Image* SetHeading(const std::string& file, double width, double height);
    // Adds an object to the window at the position it already has (window coordinates).
    engine::DisplayObject* AddElement(std::unique_ptr<engine::DisplayObject> object);
    void AddFooterIcons();

    // Typed convenience over AddElement: auto* t = popup.Add(factory.CreateText("HI", 40));
    template <class T> T* Add(std::unique_ptr<T> object)
    {
        return static_cast<T*>(AddElement(std::unique_ptr<engine::DisplayObject>(std::move(object))));
    }

    // The parts, children of this popup: they live exactly as long as it does.
    const PopupCords& VisualCords() const { return mCords; }
    engine::Image* Background() const { return mBackground; }
    engine::Group* Window() const { return mWindow; }
    engine::Button* CloseButton() const { return mCloseButton; } // closeable popups only
    // The carousel the popup shows, if any (the Info popup's slides): the keyboard turns its
    // slides and the driver reports the one shown.
    engine::Carousel* Carousel() const { return mCarousel; }
    void SetCarousel(engine::Carousel* carousel) { mCarousel = carousel; }

    bool IsShown() const { return mShown; }
    bool IsClosing() const { return mClosing; }
    // Whether a button of this popup should still act: not closing and not removed. Buttons
    // that close the popup and then call back use it so the caller's callback runs once.
    bool IsOpen() const { return !mClosing && !IsRemoved(); }

    // What the driver's "popups" dump lists: kind ("paused", "won", ...), the time text shown
    // (or none), whether the best-time mark is shown and the carousel's slide (from 1, or
    // none without a carousel).
    std::string Kind;
    std::optional<std::string> DumpText;
    bool HighScore = false;
    nlohmann::json Dump() const;

  private:
    friend class BasePopupFactory;
    PopupCords mCords;
    engine::Image* mBackground = nullptr;
    engine::Group* mWindow = nullptr;
    engine::Button* mCloseButton = nullptr;
    engine::Carousel* mCarousel = nullptr; // a descendant: lives as long as the popup
    bool mShown = false;
    bool mClosing = false;
};

// Builds every modal window of the game, and the buttons and texts every screen uses. Objects it
// creates are not parented: the caller adds them (group->Add(...)), which is why they come back
// as std::unique_ptr. Popups are put in the engine's root at once, on top of everything.
class BasePopupFactory
{
    QUILLO_SINGLETON(BasePopupFactory)
  public:
    // A popup of the base kind, P (Popup or a kind derived from it): backdrop plus window image
    // (width x height content units), on top of the root. Show it in the same frame.
    template <class P = Popup> P& CreateBasePopup(const std::string& windowImage, double width, double height)
    {
        return static_cast<P&>(Place(std::make_unique<P>(), windowImage, width, height, Closeable::No));
    }
    // The same with a 58 x 58 close button in the window's top-right corner (name "close",
    // calling the popup's Close when released) and a SetHeading that puts the heading's centre
    // at y = -250.
    template <class P = Popup>
    P& CreateCloseableBasePopup(const std::string& windowImage, double width, double height)
    {
        return static_cast<P&>(Place(std::make_unique<P>(), windowImage, width, height, Closeable::Yes));
    }

    // The two halves of every popup: the full-screen backdrop that takes every touch, and the
    // window group (window image centred on its origin) at the content centre.
    std::unique_ptr<engine::Image> CreateBackground();
    std::unique_ptr<engine::Group> CreateWindow(const std::string& windowImage, double width, double height);

    // Game-network buttons (222 x 75), or nullptr on a device that is neither Android nor Apple.
    std::unique_ptr<engine::Button> CreateLeaderBoardButton();
    std::unique_ptr<engine::Button> CreateAchievementsButton();

    // A push button from one image file holding two width x height frames stacked vertically:
    // normal on top, pressed below (shown while held). When a touch on it ends, the "Button"
    // sound is played and then the callback runs with the touch event (phase Ended).
    std::unique_ptr<engine::Button> CreateButton(const std::string& file, double width, double height,
                                                 ButtonCallback callback);
    // A push button showing frame `frame` (1-based) of an atlas, tinted grey while held; on
    // release the "Button" sound plays and the callback runs with the touch event.
    std::unique_ptr<AtlasButton> CreateButton2(std::shared_ptr<const engine::ImageSheet> sheet, int frame,
                                               ButtonCallback callback);

    // A single line of text in the game's font, at the origin, default colour.
    std::unique_ptr<engine::Text> CreateText(const std::string& text, double size);
    std::unique_ptr<engine::Text> CreateText(int value, double size);
    std::unique_ptr<engine::Text> CreateText(double value, double size); // shortest decimal form
    // Any other whole number type (counts held as size_t, int64_t, ...), in decimal.
    template <std::integral T>
    std::unique_ptr<engine::Text> CreateText(T value, double size)
        requires(!std::same_as<T, int> && !std::same_as<T, bool>)
    {
        return CreateText(std::to_string(value), size);
    }
    // "Gotham-Black" on Android, "Gotham Black" elsewhere.
    static std::string FontName();

    // The handler of a button that leaves its popup: closes the popup (through its current
    // Close) and then calls `then` with the touch event, if there is one. A press while the
    // popup is already closing, or after it is gone, does nothing, so `then` runs at most once.
    static ButtonCallback CloseThen(Popup& popup, ButtonCallback then);
    // The match popups' buttons: a 236 x 75 image-file button named for the driver, centred at
    // (0, y) in the window, that closes the popup and then calls `then` (CloseThen).
    engine::Button* AddLeaveButton(Popup& popup, const std::string& file, const std::string& name, double y,
                                   ButtonCallback then);

    // Popups on screen now, bottom to top (shown and not yet removed); for the current call only.
    std::vector<Popup*> OpenPopups() const;
    // The driver's "popups" dump member: a list of Popup::Dump() bottom to top.
    nlohmann::json DumpPopups() const;

    static constexpr double SHOW_SCALE_MS = 800;
    static constexpr double SHOW_FADE_MS = 200;
    static constexpr double CLOSE_FADE_MS = 400;
    static constexpr double CLOSE_SCALE_MS = 300;
    static constexpr double MIN_SCALE = 0.1;
    static constexpr int PRESSED_TINT = 160;

  private:
    enum class Closeable
    {
        No,
        Yes
    };
    Popup& Place(std::unique_ptr<Popup> popup, const std::string& windowImage, double width, double height,
                 Closeable closeable);

    // Every popup made, in creation order (which is their order on screen); removed ones
    // resolve to null and are dropped when the next popup is made.
    std::vector<engine::ObjectRef<Popup>> mPopups;
};
} // namespace game
