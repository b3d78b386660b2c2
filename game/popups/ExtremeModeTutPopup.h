#pragma once

#include "game/core/Singleton.h"
#include "game/popups/BasePopupFactory.h"

#include <functional>

namespace game
{
// The Extreme tutorial's popup: its Close also runs the caller's close callback, however the
// popup is closed.
class ExtremeTutPopup : public Popup
{
  public:
    void SetCloseCallBack(std::function<void()> closeCallBack) { mCloseCallBack = std::move(closeCallBack); }
    // Starts the closing animation and then calls the close callback; a second press while
    // closing is ignored, so the callback runs once.
    void Close() override;

  private:
    std::function<void()> mCloseCallBack;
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

    // The popup of the last Show while it is on screen (for tests and the driver).
    ExtremeTutPopup* LastPopup() const { return mLast.Get(); }

  private:
    engine::ObjectRef<ExtremeTutPopup> mLast;
};
} // namespace game
