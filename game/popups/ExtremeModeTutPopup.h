#pragma once

#include "game/popups/BasePopupFactory.h"
#include "game/system/Singleton.h"

#include <functional>

namespace game
{
// The record of the Extreme tutorial: the caller's close callback, run by the popup's
// replaced Close however the popup is closed.
struct ExtremeTutPopup : Popup
{
    std::function<void()> CloseCallBack;
};

// The Extreme mode tutorial: three messages and a "LetsPlay" button, plus a close button.
class ExtremeModeTutPopup
{
    QUILLO_SINGLETON(ExtremeModeTutPopup)
public:
    // Builds and opens the popup, then sends the analytics event "extreme_tutorial:clicked".
    // Closing it, by "LetsPlay" or the close button, starts the closing animation and then
    // calls `closeCallBack` once.
    void Show(std::function<void()> closeCallBack);

    // The popup of the last Show (for tests and the driver; may already be removed).
    std::shared_ptr<ExtremeTutPopup> LastPopup() const { return mLast.lock(); }

private:
    std::weak_ptr<ExtremeTutPopup> mLast;
};
} // namespace game
