/*
 * Paints the artwork of the popups: window panels, ribbon headings, buttons and badges.
 * PopupImages is the table that ties an output path and a size to a draw function; the functions
 * get a ready canvas and mix its width and height with fixed offsets, so a size in the table and
 * the offsets in its function have to change together. Functions that need colours or a label are
 * built as closures, and the ones with a pressed flag go through TwoFrames. The random scatter
 * comes from generators with constant seeds, local to the function that uses them.
 */
#include "Assets.h"

#include <cmath>
#include <numbers>

namespace assetgen
{
namespace
{
const Color HeadingGold = Color::Hex(0xffd44d);

DrawFn Window(const Color& panel, const Color& panelDark)
{
    // Captured by value because the colours arrive as references to temporaries of the table in
    // PopupImages, which are gone when the function finally runs.
    return [=](Canvas& c) { PopupWindow(c, panel, panelDark); };
}

// Confetti scattered over the upper part of the won window's panel.
void WonWindow(Canvas& c)
{
    PopupWindow(c, Color::Hex(0x2fae69), Color::Hex(0x14653f));
    Rng rng(21);
    const Color colors[] = {pal::Gold, pal::RedLight, pal::White, Color::Hex(0x8fd3ff), pal::Orange};
    cairo_t* cr = c.Cr();
    for (int i = 0; i < 46; ++i)
    {
        // The order of the draws from rng fixes the picture: x, y, then the angle below. An extra
        // draw in between would move all later pieces. On the 567 x 622 window x runs from 40 to
        // 527 and y from 36 to about 342.
        const double x = rng.Range(40, c.W() - 40), y = rng.Range(36, c.H() * 0.55);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rng.Range(0, 3.14));
        c.RoundRect(-5, -2.5, 10, 5, 1.5);
        // Restoring before the fill is fine: cairo keeps the current path outside the saved state,
        // so the turned rectangle stays in place while the matrix goes back for the next piece.
        cairo_restore(cr);
        c.Fill(colors[i % 5].WithAlpha(0.55));
    }
}

// A heading: a decoration above and a ribbon carrying the words below it.
void RibbonHeading(Canvas& c, const std::vector<std::string>& lines, const Color& ribbon, double ribbonTop,
                   const std::function<void(Canvas&)>& decoration)
{
    // The decoration is painted first, so where the two meet the ribbon lies on top. An empty
    // function is skipped, since calling it would throw.
    const double w = c.W(), h = c.H();
    if (decoration)
        decoration(c);
    // Leaves 6 units free below the ribbon. For the 170 high paused heading with its ribbon at 62
    // that gives a height of 102.
    const double rh = h - ribbonTop - 6;
    Ribbon(c, 4, ribbonTop, w - 8, rh, ribbon);
    // The words are centred in the upper 78% of the ribbon's height, not in all of it: with a
    // height of 102 the body is about 79.6 and the text centre lies near y = 101.8. The other
    // ribbons with text here use the same factor, so change them together.
    const double body = rh * 0.78;
    HeadingText(c, lines, w / 2, ribbonTop + body / 2, w * 0.72, body, 200, HeadingGold.Lighter(0.2),
                ribbon.Darker(0.6));
}

void PausedHeading(Canvas& c)
{
    RibbonHeading(c, {"PAUSED"}, Color::Hex(0x2a78c8), 62,
                  [](Canvas& k)
                  {
                      const double cx = k.W() / 2;
                      // Centre 34 and radius 28 put the plate's lower edge at y = 62, exactly
                      // where the ribbon begins.
                      RoundPlate(k, cx, 34, 28, pal::Gold, 4, false);
                      IconPause(k, cx, 32, 26, pal::WoodDark);
                  });
}

void Stars(Canvas& c, double cx, double cy, double r)
{
    for (int i = -1; i <= 1; ++i)
    {
        // The outer stars are three quarters of the middle one and hang lower. With r = 40 they
        // get radius 30 and sit 70 units to the side and 14 down.
        const double sr = i == 0 ? r : r * 0.75;
        const double sx = cx + i * r * 1.75, sy = cy + (i == 0 ? 0 : r * 0.35);
        c.Shadow([&](Canvas& k) { IconStar(k, sx, sy, sr, pal::White); }, 4, 0, 2,
                 Color::Hex(0x000000, 0.35));
        IconStar(c, sx, sy, sr, pal::GoldDark);
        // Smaller and 1.5 units higher than the dark star below it, which leaves a rim that is
        // thicker at the bottom. The order of these layers makes the bevel.
        IconStar(c, sx, sy - 1.5, sr * 0.86, pal::Gold);
        IconStar(c, sx - sr * 0.1, sy - sr * 0.18, sr * 0.35, Color::Hex(0xffffff, 0.45));
    }
}

void WonHeading(Canvas& c)
{
    RibbonHeading(c, {"YOU WON!"}, Color::Hex(0xe0513c), 92, [](Canvas& k) { Stars(k, k.W() / 2, 50, 40); });
}

void LostHeading(Canvas& c)
{
    RibbonHeading(c, {"YOU LOST"}, Color::Hex(0xd0455f), 92,
                  [](Canvas& k)
                  {
                      const double cx = k.W() / 2;
                      // Centre 48 and radius 42 end the plate at y = 90, just above the ribbon at
                      // 92.
                      RoundPlate(k, cx, 48, 42, pal::Red, 5, false);
                      FaceComputer(k, cx, 48, 54, pal::White);
                  });
}

void TimeUpHeading(Canvas& c)
{
    // RibbonHeading is not used because it puts the decoration above a ribbon of full width. Here
    // the ribbon starts at x = 96, and on the 484 wide image it is 384 wide with the words centred
    // at x = 288.
    const double w = c.W(), h = c.H();
    // The stopwatch sits on the left end; the ribbon spans the rest.
    Ribbon(c, 96, 40, w - 100, h - 48, Color::Hex(0xe0513c));
    const double body = (h - 48) * 0.78;
    HeadingText(c, {"TIME'S UP"}, 96 + (w - 100) / 2, 40 + body / 2, (w - 100) * 0.72, body, 200,
                HeadingGold.Lighter(0.2), Color::Hex(0xe0513c).Darker(0.6));
    // Painted after the ribbon so that the clock covers its left end: the circle reaches x = 132,
    // 36 units past the start of the ribbon.
    c.Shadow([&](Canvas& k) { k.Circle(70, 80, 62); }, 6, 0, 3, Color::Hex(0x000000, 0.4));
    IconClock(c, 70, 84, 150, pal::Cream, pal::Ink);
}

void ButtonResume(Canvas& c, bool pressed)
{
    LabelButton(c, "RESUME", pal::Green, pressed,
                [](Canvas& k, double x, double y, double s) { IconPlay(k, x, y, s * 0.8, pal::White); });
}

void ButtonPlayAgain(Canvas& c, bool pressed)
{
    LabelButton(c, "PLAY AGAIN", pal::Orange, pressed,
                [](Canvas& k, double x, double y, double s) { IconReplay(k, x, y, s, pal::White); });
}

void CloseFrame(Canvas& c, bool pressed)
{
    const double cx = c.W() / 2, r = c.W() / 2 - 3;
    // RoundPlate returns the height at which to centre the cross, so the cross follows the plate
    // instead of staying at the canvas centre.
    const double fy = RoundPlate(c, cx, c.H() / 2, r, pal::Red, 4, pressed);
    cairo_t* cr = c.Cr();
    const double d = r * 0.36;
    // The same cross is stroked twice, wide and dark, then narrower and white. On the 58 wide
    // button r is 26, so the widths are 8.84 and 5.2 and a dark rim of 1.82 remains on either
    // side.
    for (int pass = 0; pass < 2; ++pass)
    {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - d, fy - d);
        cairo_line_to(cr, cx + d, fy + d);
        cairo_move_to(cr, cx + d, fy - d);
        cairo_line_to(cr, cx - d, fy + d);
        if (pass == 0)
            c.Stroke(pal::RedDark, r * 0.34);
        else
            c.Stroke(pal::White, r * 0.2);
    }
}

// The footer icons of the match popups. The two device families get two looks: a green plate
// for one, a blue one for the other, with the same generic pictograms.
enum class Pictogram
{
    Podium,
    Trophy,
    Medal
};

ButtonFn NetworkButton(const std::string& label, const Color& base, Pictogram pictogram)
{
    // Both closures copy what they use, as the label and colour passed in need not outlive this
    // call.
    return [=](Canvas& c, bool pressed)
    {
        LabelButton(c, label, base, pressed,
                    [=](Canvas& k, double x, double y, double s)
                    {
                        // There is no default: a new Pictogram needs its own case, or its button
                        // is drawn without an icon.
                        switch (pictogram)
                        {
                        case Pictogram::Podium:
                            // The second colour is derived from the plate, so one pictogram suits
                            // both the green and the blue button.
                            IconPodium(k, x, y, s * 1.05, pal::White, base.Darker(0.3));
                            break;
                        case Pictogram::Trophy:
                            IconTrophy(k, x, y, s * 1.05, pal::White);
                            break;
                        case Pictogram::Medal:
                            IconMedal(k, x, y, s * 1.05, pal::White, pal::Gold);
                            break;
                        }
                    });
    };
}

void HighScoreMark(Canvas& c)
{
    Ribbon(c, 2, 1, c.W() - 4, c.H() - 2, pal::Gold.Darker(0.05));
    const double body = (c.H() - 2) * 0.78;
    TextStyle t;
    // The size is fitted to this very string, so the text drawn below must stay the same. On the
    // 298 x 45 image the limits are 208.6 wide and about 18.8 high.
    t.size = c.FitSize({"NEW BEST TIME!"}, c.W() * 0.7, body * 0.56, 40);
    t.fill = pal::White;
    t.outline = t.size * 0.08;
    t.outlineColor = pal::GoldDark.Darker(0.45);
    t.shadowBlur = 2;
    t.shadowDy = 1;
    c.Text("NEW BEST TIME!", c.W() / 2, 1 + body / 2, t);
}

// The wordmark, as on the main screen, with the tagline below it.
void InfoHeading(Canvas& c)
{
    const double w = c.W(), h = c.H();
    // Little board pieces either side of the name.
    auto motif = [&](double cx, double cy, bool player)
    {
        const Color base = player ? pal::Green : pal::Red;
        c.Shadow([&](Canvas& k) { k.RoundRect(cx - 36, cy - 36, 72, 72, 14); }, 5, 0, 3,
                 Color::Hex(0x000000, 0.4));
        c.RoundRect(cx - 36, cy - 36, 72, 72, 14);
        c.FillVertical(cy - 36, cy + 36, base.Lighter(0.25), base.Darker(0.1));
        if (player)
            FacePlayer(c, cx, cy + 2, 46, pal::White);
        else
            FaceComputer(c, cx, cy + 4, 46, pal::White);
        // The dots are centred 6 units outside the tile's edges, which lie 36 from its centre, so
        // with radius 8 they overlap its rounded corners.
        for (double dx : {-42.0, 42.0})
            for (double dy : {-42.0, 42.0})
            {
                c.Circle(cx + dx, cy + dy, 8);
                // Keeps the circle's path so that the stroke can outline it.
                c.FillPreserve(pal::Dot);
                c.Stroke(pal::White.WithAlpha(0.6), 1.5);
            }
    };
    motif(118, 100, true);
    motif(w - 118, 100, false);
    // On the 785 wide image the name may take 395 units, from 195 to 590. The dots of the two
    // motifs end near 168 and begin near 617, which keeps them clear of it.
    HeadingText(c, {"QUILLOMAT"}, w / 2, 92, w - 390, 150, 200, HeadingGold, pal::NavyDeep);
    const double rw = 400, rh = 58;
    Ribbon(c, (w - rw) / 2, 178, rw, rh, pal::Red);
    TextStyle t;
    t.size = c.FitSize({"DOTS AND BOXES"}, rw * 0.62, rh * 0.42, 40);
    t.fill = pal::White;
    t.outline = t.size * 0.07;
    t.outlineColor = pal::RedDark.Darker(0.3);
    // Set after the size was fitted, so the extra spacing is not part of the 248 units allowed for
    // the words.
    t.tracking = 2;
    c.Text("DOTS AND BOXES", w / 2, 178 + rh * 0.78 / 2, t);
    (void)h;
}

void FacebookHeading(Canvas& c)
{
    const double w = c.W(), h = c.H();
    const double cx = w / 2, cy = 190;
    // A big badge with friends in it, sparkles around, the share sign on the side.
    for (int i = 0; i < 12; ++i)
    {
        // Rays start every 30 degrees and are 15 wide, so rays and gaps are equal. Their straight
        // outer edges do not show because the gradient fades out at the same radius of 230.
        const double a0 = 2 * std::numbers::pi * i / 12, a1 = a0 + std::numbers::pi / 12;
        c.Polygon({{cx, cy},
                   {cx + 230 * std::cos(a0), cy + 230 * std::sin(a0)},
                   {cx + 230 * std::cos(a1), cy + 230 * std::sin(a1)}});
        c.FillRadial(cx, cy, 60, 230, Color::Hex(0xffffff, 0.16), Color::Hex(0xffffff, 0));
    }
    RoundPlate(c, cx, cy, 140, pal::Gold, 10, false);
    IconPeople(c, cx, cy + 5, 190, pal::Blue.Darker(0.2));
    // The small plate's centre is about 175 from the badge's, less than the two radii of 140 and
    // 50 together, so it overlaps the rim and has to be painted later.
    RoundPlate(c, cx + 150, cy + 90, 50, pal::Green, 6, false);
    IconShare(c, cx + 150, cy + 88, 54, pal::White);
    Rng rng(5);
    for (int i = 0; i < 10; ++i)
    {
        const double a = rng.Range(0, 6.28), r = rng.Range(175, 235);
        // Stretching the ring sideways and flattening it keeps the star centres between 2 and 378
        // in height. The ribbon, from y = 339 on, is painted afterwards and covers those that fall
        // behind it.
        IconStar(c, cx + r * std::cos(a) * 1.25, cy + r * std::sin(a) * 0.8, rng.Range(8, 15),
                 Color::Hex(0xffffff, 0.8));
    }
    const double rw = w - 60, rh = 104;
    Ribbon(c, 30, h - rh - 8, rw, rh, pal::Red);
    HeadingText(c, {"PLAY WITH FRIENDS"}, w / 2, h - rh - 8 + rh * 0.78 / 2, rw * 0.7, rh * 0.78, 200,
                HeadingGold.Lighter(0.2), pal::RedDark.Darker(0.4));
}

void FacebookText(Canvas& c)
{
    const std::vector<std::string> lines = {"Invite your friends to a game", "of dots and boxes, and share",
                                            "your best time with them!"};
    // The invite button is placed over the lower 50 units of this image, so the text keeps to
    // the part above it.
    const double usable = c.H() - 64;
    TextStyle t;
    // The line spacing of 1.4 must match the one given to TextBlock, or the fitted height no
    // longer holds. On the 242 high image usable is 178 and the block may take about 139 of it.
    t.size = c.FitSize(lines, c.W() - 40, usable * 0.78, 60, 1.4);
    t.fill = pal::White;
    t.shadowBlur = 3;
    t.shadowDy = 2;
    t.shadowColor = Color::Hex(0x000000, 0.45);
    c.TextBlock(lines, c.W() / 2, usable / 2, 1.4, t);
}

void InviteFrame(Canvas& c, bool pressed)
{
    LabelButton(c, "INVITE FRIENDS", pal::Blue, pressed,
                [](Canvas& k, double x, double y, double s) { IconPeople(k, x, y, s * 1.1, pal::White); });
}

void PostFrame(Canvas& c, bool pressed)
{
    LabelButton(c, "SHARE BEST TIME", pal::Green, pressed,
                [](Canvas& k, double x, double y, double s) { IconShare(k, x, y, s * 0.9, pal::White); });
}
} // namespace

std::vector<ImageAsset> PopupImages()
{
    const Color leaderGreen = Color::Hex(0x34a853).Mix(pal::Green, 0.5);
    const Color leaderBlue = Color::Hex(0x3478f6).Mix(pal::Blue, 0.5);
    // Each entry is path, width, height and draw function. Entries made with TwoFrames give the
    // height of both frames together: 150 for a button shown 75 high. The paths are also the keys
    // by which Preview.cpp loads the images.
    return {
        {"images/resume_popup/resume_popup_bg.png", 567, 560,
         Window(Color::Hex(0x2b8fb0), Color::Hex(0x144f72))},
        {"images/resume_popup/resume_popup_heading.png", 391, 170, PausedHeading},
        {"images/won_popup/won_popup_v2_bg.png", 567, 622, WonWindow},
        {"images/won_popup/won_popup_heading.png", 357, 221, WonHeading},
        {"images/lost_popup/lost_popup_v2_bg.png", 567, 622,
         Window(Color::Hex(0x8b5fc9), Color::Hex(0x48307a))},
        {"images/lost_popup/lost_popup_heading.png", 357, 221, LostHeading},
        {"images/lost_popup/lost_popup_bg.png", 567, 532, Window(Color::Hex(0xe77b3c), Color::Hex(0x9c3a22))},
        {"images/timeup_popup/time-up_lost_popup_heading.png", 484, 155, TimeUpHeading},
        {"images/buttons/btn_resume.png", 236, 150, TwoFrames(ButtonResume)},
        {"images/buttons/btn_playagain.png", 236, 150, TwoFrames(ButtonPlayAgain)},
        {"images/HighScore.png", 298, 45, HighScoreMark},
        {"images/icons/google_leaderboard.png", 222, 150,
         TwoFrames(NetworkButton("LEADERBOARD", leaderGreen, Pictogram::Podium))},
        {"images/icons/google_achievement.png", 222, 150,
         TwoFrames(NetworkButton("ACHIEVEMENTS", leaderGreen, Pictogram::Trophy))},
        {"images/icons/iphone_leaderboard.png", 222, 150,
         TwoFrames(NetworkButton("LEADERBOARD", leaderBlue, Pictogram::Podium))},
        {"images/icons/iphone_achievements.png", 222, 150,
         TwoFrames(NetworkButton("ACHIEVEMENTS", leaderBlue, Pictogram::Medal))},
        {"images/AdPopup/CloseButton.png", 58, 116, TwoFrames(CloseFrame)},
        {"images/info_popup/Background.png", 760, 1140, Window(Color::Hex(0x1f7f95), Color::Hex(0x123f5e))},
        {"images/info_popup/Heading.png", 785, 256, InfoHeading},
        {"images/facebook_popup/Background.png", 795, 1172,
         Window(Color::Hex(0x3f86d6), Color::Hex(0x1f4b8c))},
        {"images/facebook_popup/Heading.png", 767, 451, FacebookHeading},
        {"images/facebook_popup/Text.png", 732, 242, FacebookText},
        {"images/facebook_popup/InviteFriendsButton.png", 708, 274, TwoFrames(InviteFrame)},
        {"images/facebook_popup/PostScoreButton.png", 510, 260, TwoFrames(PostFrame)},
    };
}
} // namespace assetgen
