/*
 * Builds the Facebook window as a column, each part's y worked out from the one above, and links
 * its two buttons to FacebookHelper. Show keeps the parts' pointers in the popup, which owns them,
 * and opens it once all are placed.
 */
#include "game/popups/FacebookPopupFactory.h"

#include "game/online/FacebookHelper.h"

namespace game
{
QUILLO_SINGLETON_IMPL(FacebookPopupFactory)

namespace
{
constexpr const char* DIR = "images/facebook_popup/";

std::string File(const char* name)
{
    return std::string(DIR) + name;
}

// A button alone in its group, centred at (0, y) of the window; the group is what is placed.
engine::Group* AddButtonLayer(FacebookPopup& popup, const char* file, double width, double height,
                              const char* name, double y, void (FacebookHelper::*action)())
{
    auto button = BasePopupFactory::Get().CreateButton(File(file), width, height,
                                                       [action](const engine::TouchEvent&)
                                                       {
                                                           // Checked at release, not when the button is built,
                                                           // so a press does nothing while the helper is not
                                                           // loaded.
                                                           if (FacebookHelper::IsLoaded())
                                                               (FacebookHelper::Get().*action)();
                                                       });
    button->SetName(name);
    auto layer = std::make_unique<engine::Group>();
    layer->Add(std::move(button));
    layer->SetPosition(0, y);
    return popup.Add(std::move(layer));
}
} // namespace

void FacebookPopupFactory::Show()
{
    auto& popup = BasePopupFactory::Get().CreateCloseableBasePopup<FacebookPopup>(
        File("Background.png"), WINDOW_WIDTH, WINDOW_HEIGHT);
    popup.Kind = "facebook";
    mLast = engine::RefTo(popup);

    popup.Heading = popup.SetHeading(File("Heading.png"), HEADING_WIDTH, HEADING_HEIGHT);
    double headingBottom = HEADING_HEIGHT / 2;
    if (popup.Heading)
    {
        // SetHeading leaves the centre at -250, so raising it by 30 gives -280 and the bottom edge
        // becomes 225.5 - 280 = -54.5.
        popup.Heading->SetY(popup.Heading->Y() - HEADING_RAISE);
        headingBottom += popup.Heading->Y();
    }

    auto text = std::make_unique<engine::Image>(File("Text.png"), TEXT_WIDTH, TEXT_HEIGHT);
    // Positions are centres, hence the half height: -54.5 + 40 + 121 = 106.5.
    const double textY = headingBottom + TEXT_GAP + TEXT_HEIGHT / 2;
    text->SetPosition(0, textY);
    popup.Text = popup.Add(std::move(text));

    // The gap runs to the button's centre, not its top: 106.5 + 121 + 20 = 247.5. The post
    // button's centre then falls at 247.5 + 137 + 20 = 404.5, inside the window's lower edge at
    // 586.
    const double inviteY = textY + TEXT_HEIGHT / 2 + INVITE_GAP;
    popup.InviteLayer = AddButtonLayer(popup, "InviteFriendsButton.png", INVITE_WIDTH, INVITE_HEIGHT,
                                       "invite", inviteY, &FacebookHelper::ShowInvite);
    popup.PostLayer = AddButtonLayer(popup, "PostScoreButton.png", POST_WIDTH, POST_HEIGHT, "post",
                                     inviteY + INVITE_HEIGHT + POST_GAP, &FacebookHelper::ShowPostScore);
    popup.Show();
}
} // namespace game
