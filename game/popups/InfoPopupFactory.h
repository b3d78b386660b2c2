#pragma once

#include "game/core/Singleton.h"
#include "game/popups/BasePopupFactory.h"

namespace game
{
// The how-to-play popup: a heading that links to the maker's home page, a title and the five
// slides in a swipe carousel with indicator dots. Closed only by its close button.
class InfoPopupFactory
{
    QUILLO_SINGLETON(InfoPopupFactory)
  public:
    // Builds and opens the popup, then sends the analytics event "instructions:clicked".
    void Show();

    // The popup of the last Show while it is on screen (for tests and the driver).
    Popup* LastPopup() const { return mLast.Get(); }

    static constexpr double WINDOW_WIDTH = 795;
    static constexpr double SCREEN_MARGIN = 20; // content shown above and below the window
    static constexpr double HEADING_TOP_GAP = 58;
    static constexpr double SCALE = 1.25; // of the title and the carousel
    static constexpr double INDICATOR_Y = 110;

  private:
    engine::ObjectRef<Popup> mLast;
};
} // namespace game
