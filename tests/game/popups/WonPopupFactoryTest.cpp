/*
 * Checks the popup shown after a win: how the time is written, where the parts sit, what the
 * high-score mark changes and how play again closes it. The tests show it through ShowWon, may
 * call SetHighScore on the open popup, then compare its parts with the dump. Tapping needs Open
 * first, so that the button has reached its place.
 */
#include "tests/game/popups/PopupTestFixture.h"

namespace
{
using popuptest::PopupTest;

class WonPopupTest : public PopupTest
{
  protected:
    engine::ObjectRef<game::WonPopup> ShowWon(double ms, game::ButtonCallback cb = {})
    {
        return engine::RefTo(game::WonPopupFactory::Get().Show(ms, std::move(cb)));
    }
};

TEST_F(WonPopupTest, WritesTheTimeInItsShortestForm)
{
    // Milliseconds become seconds with at most two decimals and no trailing zeros: 37500 gives
    // 37.5, 40000 loses its point as well, and 23455 is 23.455 s, which rounds up to 23.46.
    const std::pair<double, const char*> cases[] = {{37520, "YOUR TIME: 37.52s"},
                                                    {37500, "YOUR TIME: 37.5s"},
                                                    {40000, "YOUR TIME: 40s"},
                                                    {0, "YOUR TIME: 0s"},
                                                    {23455, "YOUR TIME: 23.46s"}};
    for (const auto& [ms, text] : cases)
    {
        auto popup = ShowWon(ms);
        ASSERT_NE(popup->ScoreText, nullptr);
        EXPECT_EQ(popup->ScoreText->GetText(), text) << ms;
        EXPECT_EQ(popup->DumpText, text);
    }
}

TEST_F(WonPopupTest, LaysOutWindowHeadingTextAndButton)
{
    auto popup = ShowWon(37520);
    EXPECT_DOUBLE_EQ(popup->VisualCords().Width, 567);
    EXPECT_DOUBLE_EQ(popup->VisualCords().Height, 622);
    EXPECT_EQ(dynamic_cast<engine::Image*>(popup->Window()->Child(0))->Path(),
              "images/won_popup/won_popup_v2_bg.png");
    auto* heading = dynamic_cast<engine::Image*>(popup->Window()->Child(1));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Path(), "images/won_popup/won_popup_heading.png");
    EXPECT_DOUBLE_EQ(heading->Y(), -160.5);
    EXPECT_DOUBLE_EQ(popup->ScoreText->FontSize(), 42);
    EXPECT_DOUBLE_EQ(popup->ScoreText->X(), 0);
    EXPECT_DOUBLE_EQ(popup->ScoreText->Y(), -10);
    ASSERT_NE(popup->ResumeButton, nullptr);
    EXPECT_EQ(popup->ResumeButton->Name(), "playagain");
    EXPECT_DOUBLE_EQ(popup->ResumeButton->Y(), 100);
}

TEST_F(WonPopupTest, SetHighScoreFalseLooksLikeNoCall)
{
    auto plain = ShowWon(40000);
    // Both popups stay open together, so the dump below has an entry for each and the two can be
    // compared directly.
    auto withFalse = ShowWon(40000);
    withFalse->SetHighScore(false);
    EXPECT_EQ(withFalse->Window()->NumChildren(), plain->Window()->NumChildren());
    EXPECT_EQ(withFalse->HighScoreMark, nullptr);
    EXPECT_DOUBLE_EQ(withFalse->ResumeButton->Y(), 100);
    EXPECT_EQ(DumpPopups()[1], DumpPopups()[0]);
    EXPECT_EQ(DumpPopups()[1]["highscore"], false);
}

TEST_F(WonPopupTest, SetHighScoreTrueAddsTheMarkAndMovesTheButton)
{
    auto popup = ShowWon(23450);
    // Counted before the mark is added, so that two calls of SetHighScore must add one child
    // between them. The button likewise moves once, from 100 to 130, and not by 30 for each call.
    const size_t before = popup->Window()->NumChildren();
    popup->SetHighScore(true);
    popup->SetHighScore(true); // once is enough
    EXPECT_EQ(popup->Window()->NumChildren(), before + 1);
    ASSERT_NE(popup->HighScoreMark, nullptr);
    EXPECT_EQ(popup->HighScoreMark->Path(), "images/HighScore.png");
    EXPECT_DOUBLE_EQ(popup->HighScoreMark->Width(), 298);
    EXPECT_DOUBLE_EQ(popup->HighScoreMark->Height(), 45);
    EXPECT_DOUBLE_EQ(popup->HighScoreMark->X(), 0);
    EXPECT_DOUBLE_EQ(popup->HighScoreMark->Y(), 50);
    EXPECT_DOUBLE_EQ(popup->ResumeButton->Y(), 130);
    EXPECT_EQ(
        DumpPopups(),
        nlohmann::json::parse(R"([{"kind":"won","text":"YOUR TIME: 23.45s","highscore":true,"page":null}])"));
}

TEST_F(WonPopupTest, PlayAgainClosesThenCallsBack)
{
    int calls = 0;
    // Declared before ShowWon because the callback captures it by reference; it is assigned by the
    // time a tap can run the callback.
    engine::ObjectRef<game::WonPopup> popup;
    popup = ShowWon(40000,
                    [&](const engine::TouchEvent& e)
                    {
                        // The popup is already closing when the callback runs, yet the reference
                        // still reaches it.
                        EXPECT_TRUE(popup->IsClosing());
                        EXPECT_EQ(e.phase, engine::Phase::Ended);
                        ++calls;
                    });
    popup->SetHighScore(true);
    Open();
    TapObject(*popup->ResumeButton);
    // This second tap meets a popup that is already closing and must not call back again.
    TapObject(*popup->ResumeButton);
    EXPECT_EQ(calls, 1);
    // Once the closing time has passed the popup is gone and the reference turns false, so holding
    // an ObjectRef does not keep it alive.
    Wait(400);
    EXPECT_FALSE(popup);
}
} // namespace
