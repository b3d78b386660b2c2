#pragma once

#include "game/system/Singleton.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/ImageSheet.h"
#include "engine/display/Text.h"
#include "engine/input/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game
{
using ButtonCallback = std::function<void(const engine::TouchEvent&)>;

class PopupGroup;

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
// Lifetime: the display objects belong to the engine's tree (VisualGroup sits in the root, above
// every scene). The record is shared: BasePopupFactory keeps it while its VisualGroup lives, and
// a caller may keep its own std::shared_ptr for as long as it likes. Once the popup is removed
// (its closing animation ended, or the display tree was torn down) the record's display pointers
// are null, IsRemoved() is true and every operation on it does nothing.
struct Popup : std::enable_shared_from_this<Popup>
{
    Popup() = default;
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;
    virtual ~Popup() = default;

    PopupCords VisualCords;
    engine::Group* VisualGroup = nullptr;
    engine::Image* Background = nullptr; // the backdrop
    engine::Group* Window = nullptr;
    engine::Button* CloseButton = nullptr; // closeable popups only
    // The carousel the popup shows, if any (the Info popup's slides): the keyboard turns its
    // slides and the driver reports the one shown.
    engine::Carousel* Carousel = nullptr;

    // The operations. Close and SetHeading may be replaced on a single popup; whoever replaces
    // Close should still call BaseClose() to animate and remove the popup. Each is safe to call
    // after removal (it does nothing; SetHeading and AddElement then return nullptr).
    std::function<std::shared_ptr<Popup>()> Show;
    std::function<void()> Close;
    // Heading image file, width, height; returns the image so the caller may move it.
    std::function<engine::Image*(const std::string& file, double width, double height)> SetHeading;
    // Adds an object to the window at the position it already has (window coordinates).
    std::function<engine::DisplayObject*(std::unique_ptr<engine::DisplayObject>)> AddElement;
    std::function<void()> AddFooterIcons;

    // Typed convenience over AddElement: auto* t = popup->Add(factory.CreateText("HI", 40));
    template <class T> T* Add(std::unique_ptr<T> object)
    {
        return static_cast<T*>(AddElement(std::unique_ptr<engine::DisplayObject>(std::move(object))));
    }

    // The standard operations (what the std::function members do unless replaced); a
    // replacement may call them. BaseClose while closing or after removal is ignored, so the
    // popup is removed exactly once, when the window's shrinking ends.
    void BaseShow();
    void BaseClose();
    engine::Image* BaseSetHeading(const std::string& file, double width, double height);
    engine::DisplayObject* BaseAddElement(std::unique_ptr<engine::DisplayObject> object);
    void BaseAddFooterIcons();

    bool IsShown() const { return mShown; }
    bool IsClosing() const { return mClosing; }
    bool IsRemoved() const { return mRemoved || (VisualGroup && VisualGroup->IsRemoved()); }
    // Whether a button of this popup should still act: not closing and not removed. Buttons
    // that close the popup and then call back use it so the caller's callback runs once.
    bool IsLive() const { return !mClosing && !IsRemoved(); }

    // What the driver's "popups" dump lists: kind ("paused", "won", ...), the time text shown
    // (or none), whether the best-time mark is shown and the carousel's slide (from 1, or
    // none without a carousel).
    std::string Kind;
    std::optional<std::string> DumpText;
    bool HighScore = false;
    nlohmann::json Dump() const;

  protected:
    // Called once when the display objects go; a derived record nulls its own display
    // pointers here so that nobody reads them after removal.
    virtual void OnGone() {}

  private:
    friend class BasePopupFactory;
    friend class PopupGroup;
    // Takes the popup off the screen now (the end of the closing animation).
    void Remove();
    // The display objects are gone or going: null every pointer and leave the factory's list.
    void MarkGone();
    uint64_t mGroupId = 0;
    bool mShown = false;
    bool mClosing = false;
    bool mRemoved = false;
};

using PopupPtr = std::shared_ptr<Popup>;

// Builds every modal window of the game, and the buttons and texts every screen uses. Objects it
// creates are not parented: the caller adds them (group->Add(...)), which is why they come back
// as std::unique_ptr. Popups are put in the engine's root at once, on top of everything.
class BasePopupFactory
{
    QUILLO_SINGLETON(BasePopupFactory)
  public:
    BasePopupFactory();
    ~BasePopupFactory();

    // A popup of the base kind: backdrop plus window image (width x height content units). Show
    // it in the same frame. `record` lets a popup kind pass its own derived record (e.g. one
    // with extra fields); by default a plain Popup is made.
    PopupPtr CreateBasePopup(const std::string& windowImage, double width, double height,
                             PopupPtr record = nullptr);
    // The same with a 58 x 58 close button in the window's top-right corner (name "close",
    // calling whatever Close the popup has when released) and a SetHeading that puts the
    // heading's centre at y = -250.
    PopupPtr CreateCloseableBasePopup(const std::string& windowImage, double width, double height,
                                      PopupPtr record = nullptr);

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
    std::unique_ptr<engine::Text> CreateText(T value, double size) requires(!std::same_as<T, int> &&
                                                                            !std::same_as<T, bool>)
    {
        return CreateText(std::to_string(value), size);
    }
    // "Gotham-Black" on Android, "Gotham Black" elsewhere.
    static std::string FontName();

    // The handler of a button that leaves its popup: closes the popup (through its current
    // Close) and then calls `then` with the touch event, if there is one. A press while the
    // popup is already closing, or after it is gone, does nothing, so `then` runs at most once.
    static ButtonCallback CloseThen(const PopupPtr& popup, ButtonCallback then);
    // The match popups' buttons: a 236 x 75 image-file button named for the driver, centred at
    // (0, y) in the window, that closes the popup and then calls `then` (CloseThen).
    engine::Button* AddLeaveButton(const PopupPtr& popup, const std::string& file, const std::string& name,
                                   double y, ButtonCallback then);

    // Popups on screen now, bottom to top (shown and not yet removed).
    std::vector<PopupPtr> OpenPopups() const;
    // The driver's "popups" dump member: a list of Popup::Dump() bottom to top.
    nlohmann::json DumpPopups() const;

    static constexpr double SHOW_SCALE_MS = 800;
    static constexpr double SHOW_FADE_MS = 200;
    static constexpr double CLOSE_FADE_MS = 400;
    static constexpr double CLOSE_SCALE_MS = 300;
    static constexpr double MIN_SCALE = 0.1;
    static constexpr int PRESSED_TINT = 160;

  private:
    friend struct Popup;
    void Forget(uint64_t visualGroupId);

    // Every popup whose VisualGroup lives, in creation order (which is their order on screen).
    std::vector<std::pair<uint64_t, PopupPtr>> mPopups;
};
} // namespace game
