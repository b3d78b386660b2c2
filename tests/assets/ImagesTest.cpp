/*
 * Checks the picture files and the game font by decoding the real files under the asset root.
 * Sizes are compared with one table that also fixes the HD copies, and the other tests look at
 * chosen pixels, raw file bytes or parsed JSON. Each image test loads its own surface, so the
 * tests do not depend on one another; what they share is the image library's start and stop.
 * Regions are judged by their highest alpha, and line images by counting bright and dark runs
 * along their centre.
 */
#include "AssetFiles.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

using namespace assettest;

namespace
{
struct ImageSize
{
    const char* path;
    int width, height; // content size; the "-HD" file has twice the pixels each way
};

// Every image file the game's screens load, at the size they load it.
const ImageSize IMAGES[] = {
    {"images/corner.png", 30, 30},
    {"images/playerLine-Vertical.png", 17, 152},
    {"images/playerLine-Horizontal.png", 140, 19},
    {"images/computerLine-Vertical.png", 17, 152},
    {"images/computerLine-Horizontal.png", 140, 19},
    {"images/highlightLine-Vertical.png", 17, 152},
    {"images/highlightLine-Horizontal.png", 140, 19},
    {"images/hoverLine-Vertical.png", 17, 210},
    {"images/hoverLine-Horizontal.png", 210, 17},
    {"images/playerBox.png", 110, 122},
    {"images/computerBox.png", 110, 122},
    {"images/background.png", 800, 1420},
    {"images/menu/background.jpg", 800, 1420},
    {"images/popup-Background.png", 400, 710},
    {"images/gameContainer.png", 760, 1140},
    {"images/gameContainer-top.png", 760, 20},
    {"images/gameContainer-bottom.png", 760, 20},
    {"images/gameContainer-left.png", 10, 1140},
    {"images/gameContainer-right.png", 10, 1140},
    {"images/gameContainer-topLeft.png", 10, 20},
    {"images/gameContainer-topRight.png", 10, 20},
    {"images/gameContainer-bottomLeft.png", 10, 20},
    {"images/gameContainer-bottomRight.png", 10, 20},
    {"images/pauseButton.png", 94, 184},
    {"images/greenScoreBoard.png", 158, 96},
    {"images/redScoreBoard.png", 158, 96},
    {"images/scoreBoard-Green-Font.png", 396, 57},
    {"images/scoreBoard-Red-Font.png", 396, 57},
    {"images/timerBackground.png", 173, 72},
    {"images/timer-Font.png", 308, 39},
    {"images/ProgressBarMask.png", 190, 34},
    {"images/resume_popup/resume_popup_bg.png", 567, 560},
    {"images/resume_popup/resume_popup_heading.png", 391, 170},
    {"images/won_popup/won_popup_v2_bg.png", 567, 622},
    {"images/won_popup/won_popup_heading.png", 357, 221},
    {"images/lost_popup/lost_popup_v2_bg.png", 567, 622},
    {"images/lost_popup/lost_popup_heading.png", 357, 221},
    {"images/lost_popup/lost_popup_bg.png", 567, 532},
    {"images/timeup_popup/time-up_lost_popup_heading.png", 484, 155},
    {"images/buttons/btn_resume.png", 236, 150},
    {"images/buttons/btn_playagain.png", 236, 150},
    {"images/HighScore.png", 298, 45},
    {"images/icons/google_leaderboard.png", 222, 150},
    {"images/icons/iphone_leaderboard.png", 222, 150},
    {"images/icons/google_achievement.png", 222, 150},
    {"images/icons/iphone_achievements.png", 222, 150},
    {"images/AdPopup/CloseButton.png", 58, 116},
    {"images/info_popup/Background.png", 760, 1140},
    {"images/info_popup/Heading.png", 785, 256},
    {"images/facebook_popup/Background.png", 795, 1172},
    {"images/facebook_popup/Heading.png", 767, 451},
    {"images/facebook_popup/Text.png", 732, 242},
    {"images/facebook_popup/InviteFriendsButton.png", 708, 274},
    {"images/facebook_popup/PostScoreButton.png", 510, 260},
};

// Files made of a normal frame above a pressed frame of the same size.
const char* TWO_FRAME_BUTTONS[] = {
    "images/pauseButton.png",
    "images/buttons/btn_resume.png",
    "images/buttons/btn_playagain.png",
    "images/AdPopup/CloseButton.png",
    "images/icons/google_leaderboard.png",
    "images/icons/iphone_leaderboard.png",
    "images/icons/google_achievement.png",
    "images/icons/iphone_achievements.png",
    "images/facebook_popup/InviteFriendsButton.png",
    "images/facebook_popup/PostScoreButton.png",
};

class Images : public ::testing::Test
{
  protected:
    // Runs once before the suite's first test, not before each one, so the tests share the loaded
    // decoders until the matching quit.
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
    static void TearDownTestSuite() { IMG_Quit(); }
};

// Highest alpha in the rectangle, from x0 and y0 up to but not including x0 + w and y0 + h. The
// result is 0 when every pixel is fully transparent or the rectangle is empty. Nothing is clipped
// here, so callers must keep the rectangle inside the surface.
int MaxAlpha(const SDL_Surface* s, int x0, int y0, int w, int h)
{
    int top = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            top = std::max(top, static_cast<int>(Pixel(s, x, y)[3]));
    return top;
}
} // namespace

TEST_F(Images, EveryFileAndItsHdCopyHaveTheirSizes)
{
    for (const auto& image : IMAGES)
    {
        SCOPED_TRACE(image.path);
        const SurfacePtr base = LoadRgba(image.path);
        const SurfacePtr hd = LoadRgba(HdPath(image.path));
        // Asserts, since the size checks below dereference both surfaces. The first file that
        // fails to load therefore ends the test, and later table entries are not reached.
        ASSERT_TRUE(base) << IMG_GetError();
        ASSERT_TRUE(hd) << IMG_GetError();
        EXPECT_EQ(base->w, image.width);
        EXPECT_EQ(base->h, image.height);
        // The table lists only the base size. For example, the 94 by 184 pause button needs an HD
        // file of 188 by 368.
        EXPECT_EQ(hd->w, 2 * image.width);
        EXPECT_EQ(hd->h, 2 * image.height);
        // Nothing is a blank placeholder (the popup backdrop is the one translucent file).
        EXPECT_GT(MaxAlpha(base.get(), 0, 0, base->w, base->h), 150);
    }
}

TEST_F(Images, MenuBackgroundIsAJpeg)
{
    for (const char* path : {"images/menu/background.jpg", "images/menu/background-HD.jpg"})
    {
        // Reads the raw bytes instead of decoding, because a decoder that goes by content would
        // also accept a PNG renamed to .jpg.
        std::ifstream in(Root() / path, std::ios::binary);
        // Zeroed so that a missing or too short file fails the comparisons below instead of
        // comparing uninitialised bytes.
        unsigned char magic[3] = {};
        in.read(reinterpret_cast<char*>(magic), 3);
        // A JPEG begins with the start-of-image marker FF D8, and the next marker again begins
        // with FF.
        EXPECT_EQ(magic[0], 0xff) << path;
        EXPECT_EQ(magic[1], 0xd8) << path;
        EXPECT_EQ(magic[2], 0xff) << path;
    }
}

TEST_F(Images, PressedFrameDiffersVisiblyFromNormal)
{
    for (const char* path : TWO_FRAME_BUTTONS)
    {
        SCOPED_TRACE(path);
        const SurfacePtr s = LoadRgba(path);
        ASSERT_TRUE(s);
        // The pressed frame starts at row h, so row y pairs with row y + h. The pause button is
        // 184 high, which gives h = 92 and pairs row 0 with row 92.
        const int h = s->h / 2;
        double difference = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < s->w; ++x)
                for (int c = 0; c < 4; ++c)
                    difference += std::abs(Pixel(s.get(), x, y)[c] - Pixel(s.get(), x, y + h)[c]);
        // Mean difference per channel value, alpha included, on the 0 to 255 scale. For the pause
        // button the sum is divided by 94 * 92 * 4 = 34592, so it must exceed 138368. Dividing by
        // the area keeps the bound the same for small and large buttons.
        EXPECT_GT(difference / (s->w * h * 4.0), 4.0);
    }
}

TEST_F(Images, DigitSheetsHoldTenDigitsAndALastCell)
{
    struct Sheet
    {
        const char* path;
        // Width of one cell in pixels; cells lie side by side and fill the sheet's full height.
        int cell;
        bool lastCellBlank; // blank for a leading zero on the score cards, a colon on the timer
    };
    for (const Sheet& sheet :
         {Sheet{"images/scoreBoard-Green-Font.png", 36, true},
          Sheet{"images/scoreBoard-Red-Font.png", 36, true}, Sheet{"images/timer-Font.png", 28, false}})
    {
        SCOPED_TRACE(sheet.path);
        const SurfacePtr s = LoadRgba(sheet.path);
        ASSERT_TRUE(s);
        // Must hold before the cells are scanned, as the offsets below reach up to 11 * cell. It
        // gives 11 * 36 = 396 for the score fonts and 11 * 28 = 308 for the timer.
        ASSERT_EQ(s->w, 11 * sheet.cell);
        // Each digit needs at least one nearly opaque pixel in its own cell. Cells count from 0
        // here, while the failure message counts frames from 1.
        for (int frame = 0; frame < 10; ++frame)
            EXPECT_GT(MaxAlpha(s.get(), frame * sheet.cell, 0, sheet.cell, s->h), 200)
                << "frame " << frame + 1;
        // The eleventh cell begins at 10 * cell, which is x = 360 on the score sheets and 280 on
        // the timer. A blank cell must have alpha 0 throughout, so even one faint stray pixel
        // fails.
        const int last = MaxAlpha(s.get(), 10 * sheet.cell, 0, sheet.cell, s->h);
        if (sheet.lastCellBlank)
            EXPECT_EQ(last, 0);
        else
            EXPECT_GT(last, 200);
    }
}

TEST_F(Images, BarMaskIsOpaqueInsideAndClearAtItsRoundedEnds)
{
    const SurfacePtr mask = LoadRgba("images/ProgressBarMask.png");
    ASSERT_TRUE(mask);
    EXPECT_EQ(Pixel(mask.get(), mask->w / 2, mask->h / 2)[3], 255);
    // At half height the mask must already be solid 20 pixels in from the left, which limits how
    // far the rounded end may reach.
    EXPECT_EQ(Pixel(mask.get(), 20, mask->h / 2)[3], 255);
    EXPECT_EQ(Pixel(mask.get(), 0, 0)[3], 0);
    EXPECT_EQ(Pixel(mask.get(), mask->w - 1, mask->h - 1)[3], 0);
}

TEST(Fonts, GameFontIsRegisteredUnderBothNamesAndLoads)
{
    std::ifstream in(Root() / "fonts/fonts.json");
    // Checked first because parsing an unreadable stream would throw instead of giving a plain
    // failure.
    ASSERT_TRUE(in);
    const auto fonts = nlohmann::json::parse(in);
    // A missing key makes at() throw, which also fails the test.
    EXPECT_EQ(fonts.at("Gotham Black"), "LeagueSpartan-Black.otf");
    EXPECT_EQ(fonts.at("Gotham-Black"), "LeagueSpartan-Black.otf");
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((Root() / "fonts/LeagueSpartan-Black.otf").c_str(), 32);
    // Expects rather than asserts, so that a font that fails to open still lets the test reach
    // TTF_Quit. An open font has to be closed before that call.
    EXPECT_NE(font, nullptr) << TTF_GetError();
    if (font)
        TTF_CloseFont(font);
    TTF_Quit();
}

namespace
{
// Runs of marks along the centre of a line image, in grey: pixels well above the bar's
// middle brightness (light beads) and well below it (dark notches).
struct Marks
{
    int light = 0, dark = 0;
};

// Samples one line of pixels along the bar, takes the median grey as the bar's own brightness and
// counts the runs that stand out from it. A file that does not load gives zero marks, which fails
// the caller's minimum counts.
Marks MarksAlong(const std::string& path, bool vertical)
{
    const SurfacePtr s = LoadRgba(path);
    if (!s)
        return {};
    const int along = vertical ? s->h : s->w;
    std::vector<double> grey;
    for (int i = 0; i < along; ++i)
    {
        // The middle of the bar across.
        const int x = vertical ? s->w / 2 : i, y = vertical ? i : s->h / 2;
        const Uint8* p = Pixel(s.get(), x, y);
        // Usual luma weights for red, green and blue. They add up to 1, so grey stays within 0 to
        // 255.
        grey.push_back(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
    }
    // Only the middle half sets the reference, so the bar's ends cannot shift it. A length of 152
    // drops 38 samples at each end and keeps 76.
    std::vector<double> sorted(grey.begin() + along / 4, grey.end() - along / 4);
    std::sort(sorted.begin(), sorted.end());
    // The median stays at the bar's own level as long as the marks cover clearly less than half of
    // the samples; a mean would be pulled towards them.
    const double median = sorted[sorted.size() / 2];
    Marks marks;
    // Starting from neutral makes a run already under way at the first sample count as well.
    int state = 0; // -1 in a dark run, 1 in a light run
    // Skips an eighth at each end: a length of 152 scans 19 to 132, and 140 scans 17 to 122.
    for (int i = along / 8; i < along - along / 8; ++i)
    {
        const double g = grey[static_cast<size_t>(i)];
        // Both limits are exclusive. With a median of 120, grey 161 is light, 160 and 80 are
        // neutral, and 79 is dark.
        const int now = g > median + 40 ? 1 : g < median - 40 ? -1 : 0;
        // Counts only on entering a run, so a bead several pixels long counts once. The states 0,
        // 1, 1, 0, 1 give two light marks.
        if (now != state && now == 1)
            ++marks.light;
        if (now != state && now == -1)
            ++marks.dark;
        state = now;
    }
    return marks;
}
} // namespace

// The players' lines differ by more than green and red: the player's carry light beads, the
// computer's dark notches, which a greyscale picture still shows.
TEST_F(Images, PlayersLinesCarryMarksThatSurviveGreyscale)
{
    // Covers base and HD files in both directions, four pairs in all. The grey limits are the same
    // for both resolutions.
    for (const bool hd : {false, true})
        for (const bool vertical : {true, false})
        {
            const std::string align = vertical ? "Vertical" : "Horizontal";
            auto path = [&](const std::string& who)
            {
                const std::string p = "images/" + who + "Line-" + align + ".png";
                return hd ? HdPath(p) : p;
            };
            SCOPED_TRACE(path("player"));
            const Marks player = MarksAlong(path("player"), vertical);
            const Marks computer = MarksAlong(path("computer"), vertical);
            EXPECT_GE(player.light, 4); // each bead has a thin dark rim, so dark runs may show too
            EXPECT_GE(computer.dark, 4);
            EXPECT_EQ(computer.light, 0);
        }
}
