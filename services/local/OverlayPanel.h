#pragma once

#include "engine/display/Group.h"

#include <functional>
#include <string>

namespace engine
{
class Text;
class RoundedRect;
} // namespace engine

namespace services
{
// A modal panel of the desktop services, drawn with engine display objects: a dimmed
// backdrop over the whole content area that takes every touch, a rounded card in its
// middle with a title, and rows laid out from the top. Added to the stage's overlay layer
// it lies above the scene and every popup.
class OverlayPanel : public engine::Group
{
  public:
    // Any name the program did not register resolves to its first font: the game's own.
    static constexpr const char* FONT = "GameNetwork";

    OverlayPanel(const std::string& title, double cardWidth, double cardHeight);

    // A line of text at `y` below the top of the card's body; `align` 0 left, 0.5 centre,
    // 1 right, measured across the body's width.
    engine::Text* AddText(const std::string& text, double size, double y, double align = 0, int r = 40,
                          int g = 40, int b = 48);
    // A pill button at `y` (its centre) below the top of the body, centred at `x` across it.
    engine::Group* AddButton(const std::string& label, double x, double y, double width, double height,
                             std::function<void()> onPress, const std::string& name = "");
    // A "Close" button at the bottom of the card that removes the panel.
    void AddCloseButton(std::function<void()> onClosed = {});

    double BodyWidth() const { return mBodyW; }
    double BodyHeight() const { return mBodyH; }
    engine::Group& Body() { return *mBody; }

    // Card sizes that fit the content area with a margin.
    static double MaxCardWidth();
    static double MaxCardHeight();

  private:
    engine::Group* mBody = nullptr;
    double mBodyW = 0, mBodyH = 0, mCardH = 0;
};
} // namespace services
