/*
 * Builds a modal card out of display objects and handles touches on its buttons. The constructor
 * clamps the card to the content area, stacks its layers from back to front, then places a body
 * group inside it. Text and buttons become children of that group, so their coordinates start at
 * the body's top left corner, not the screen's. The close button is an ordinary button placed
 * below the body's height, whose action takes the whole panel down.
 */
#include "services/local/OverlayPanel.h"

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/system/Engine.h"

#include <algorithm>

namespace services
{
namespace
{
constexpr double PADDING = 36;
constexpr double TITLE_SIZE = 40;
constexpr double TITLE_GAP = 84; // title band above the body
// Height kept free at the card's bottom for the close button; the constructor takes it off the
// body.
constexpr double CLOSE_BAND = 110;

// The fixed fallback lets card sizes be worked out while no engine is current.
double ContentWidth()
{
    return engine::HasCurrent() ? engine::Current().Content().width : 800;
}
double ContentHeight()
{
    return engine::HasCurrent() ? engine::Current().Content().height : 1200;
}
} // namespace

double OverlayPanel::MaxCardWidth()
{
    // 24 units stay free on each side: a content width of 640 gives 592, one of 1000 stops at 720.
    // The floor of 200 wins over the margin on very narrow areas.
    return std::max(200.0, std::min(720.0, ContentWidth() - 48));
}
double OverlayPanel::MaxCardHeight()
{
    return std::max(200.0, ContentHeight() - 80);
}

OverlayPanel::OverlayPanel(const std::string& title, double cardWidth, double cardHeight)
{
    const double W = ContentWidth(), H = ContentHeight();
    // Clamped before anything is placed, since all the positions and body sizes below derive from
    // these two values.
    cardWidth = std::min(cardWidth, MaxCardWidth());
    cardHeight = std::min(cardHeight, MaxCardHeight());
    mCardH = cardHeight;

    auto* backdrop = New<engine::Rect>(W, H);
    backdrop->SetPosition(W / 2, H / 2);
    backdrop->SetFillColor(10, 14, 24, 150);
    // Modal: nothing below the panel is reached while it is open.
    backdrop->SetTouchHandler([](const engine::TouchEvent&) { return true; });

    auto* shadow = New<engine::RoundedRect>(cardWidth + 10, cardHeight + 10, 30);
    shadow->SetPosition(W / 2, H / 2 + 6);
    shadow->SetFillColor(0, 0, 0, 60);
    auto* card = New<engine::RoundedRect>(cardWidth, cardHeight, 26);
    card->SetPosition(W / 2, H / 2);
    card->SetFillColor(250, 250, 252);
    card->SetStrokeColor(70, 150, 90);
    card->SetStrokeWidth(4);

    const double top = H / 2 - cardHeight / 2;
    auto* band = New<engine::RoundedRect>(cardWidth - 8, TITLE_GAP - 8, 22);
    band->SetPosition(W / 2, top + TITLE_GAP / 2);
    band->SetFillColor(70, 150, 90);
    auto* heading = New<engine::Text>(title, FONT, TITLE_SIZE);
    heading->SetColor(255, 255, 255);
    heading->SetPosition(W / 2, top + TITLE_GAP / 2);

    mBody = New<engine::Group>();
    // The body's origin, from which rows are measured.
    mBody->SetPosition(W / 2 - cardWidth / 2 + PADDING, top + TITLE_GAP + PADDING / 2);
    mBodyW = cardWidth - 2 * PADDING;
    // A card 1000 high leaves 1000 - 84 - 18 - 110 = 788 for rows.
    mBodyH = cardHeight - TITLE_GAP - PADDING / 2 - CLOSE_BAND;
}

engine::Text* OverlayPanel::AddText(const std::string& text, double size, double y, double align, int r,
                                    int g, int b)
{
    auto* t = mBody->New<engine::Text>(text, FONT, size);
    t->SetColor(r, g, b);
    t->SetAnchor(align, 0.5);
    // `align` sets both the anchor and the position, so the text stays inside the body's edges: at
    // width 520, 0.5 centres it on 260 and 1 ends it at 520.
    t->SetPosition(align * mBodyW, y);
    return t;
}

engine::Group* OverlayPanel::AddButton(const std::string& label, double x, double y, double width,
                                       double height, std::function<void()> onPress, const std::string& name)
{
    auto* button = mBody->New<engine::Group>();
    button->SetPosition(x, y);
    auto* face = button->New<engine::RoundedRect>(width, height, height / 2);
    face->SetFillColor(70, 150, 90);
    auto* text = button->New<engine::Text>(label, FONT, std::min(30.0, height * 0.5));
    text->SetColor(255, 255, 255);
    face->SetName(name);
    // Pressed look while the touch is down; the action runs on release over the button.
    face->SetTouchHandler(
        [face, onPress = std::move(onPress)](const engine::TouchEvent& e)
        {
            if (e.phase == engine::Phase::Began)
            {
                face->SetFillColor(50, 118, 68);
                engine::Current().GetStage().SetFocus(e.id, face);
            }
            else if (e.phase == engine::Phase::Ended || e.phase == engine::Phase::Cancelled)
            {
                // Look and focus are restored for a cancelled touch too, though only an ended one
                // can run the action.
                face->SetFillColor(70, 150, 90);
                engine::Current().GetStage().SetFocus(e.id, nullptr);
                const auto b = face->ContentBounds();
                // The action may remove the panel and this button with it: nothing after it.
                if (e.phase == engine::Phase::Ended && b.Contains(e.x, e.y) && onPress)
                    onPress();
            }
            return true;
        });
    return button;
}

void OverlayPanel::AddCloseButton(std::function<void()> onClosed)
{
    // 110 is CLOSE_BAND's value and must change with it. The centre lies (110 - 18) / 2 = 46 below
    // the body.
    const double y = mBodyH + (110 - PADDING / 2) / 2;
    AddButton(
        "Close", mBodyW / 2, y, 220, 70,
        [this, onClosed = std::move(onClosed)]
        {
            // Removing the panel can destroy this lambda with its captures, so the callback is
            // first copied to the stack; after RemoveSelf() only that local copy is touched.
            auto closed = onClosed;
            RemoveSelf();
            if (closed)
                closed();
        },
        "gamenet-close");
}
} // namespace services
