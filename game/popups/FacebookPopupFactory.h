#pragma once

#include "game/core/Singleton.h"
#include "game/popups/BasePopupFactory.h"

#include <memory>

namespace game
{
// The closeable popup of the Facebook offer: a picture heading, an explanatory text image, an
// invite button and a post button, each button alone in its own group.
// The parts are children of the popup and live exactly as long as it does.
struct FacebookPopup : Popup
{
    engine::Image* Heading = nullptr;
    engine::Image* Text = nullptr;
    engine::Group* InviteLayer = nullptr;
    engine::Group* PostLayer = nullptr;
};

// Opened from the settings bar's Facebook button. Its buttons call FacebookHelper and leave
// the popup open, under whatever dialog or alert follows, until its close button is pressed.
class FacebookPopupFactory
{
    QUILLO_SINGLETON(FacebookPopupFactory)
  public:
    void Show();

    // The popup of the last Show while it is on screen (for tests).
    FacebookPopup* LastPopup() const { return mLast.Get(); }

    static constexpr double WINDOW_WIDTH = 795, WINDOW_HEIGHT = 1172;
    static constexpr double HEADING_WIDTH = 767, HEADING_HEIGHT = 451;
    static constexpr double HEADING_RAISE = 30; // above the closeable heading position
    static constexpr double TEXT_WIDTH = 732, TEXT_HEIGHT = 242;
    static constexpr double TEXT_GAP = 40; // heading's bottom to the text's top
    static constexpr double INVITE_WIDTH = 708, INVITE_HEIGHT = 137;
    static constexpr double INVITE_GAP = 20; // text's bottom to the invite button's centre
    static constexpr double POST_WIDTH = 510, POST_HEIGHT = 130;
    static constexpr double POST_GAP = 20; // added to the invite button's height, centre to centre

  private:
    engine::ObjectRef<FacebookPopup> mLast;
};
} // namespace game
