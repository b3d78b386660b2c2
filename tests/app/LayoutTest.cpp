#include "app/Application.h"
#include "app/Config.h"

#include "game/popups/BasePopupFactory.h"

#include "ScriptedRunConfig.h"
#include "support/ScreenWalk.h"
#include "support/TestEngine.h"

#include "engine/platform/StorageHealth.h"
#include "engine/system/Engine.h"
#include "engine/ui/Carousel.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testsupport::Piece;

// Every screen the game shows, at every screen size of the content area's table (and a small
// window), checked as laid out: each button lies on screen, no two overlap, none lies under an
// opaque box it is not part of, every text (drawn or baked into an image) is large enough to
// read and keeps inside the room its image gives it, the board's dots clear its frame, and
// the how-to-play slides leave the page dots clear.
namespace
{
// The smallest text size, in content units. The smallest window the game is played in is
// 389 px wide (a 389 x 691 window on a 1366 x 768 screen), 0.486 px a unit; 24 units are
// there 11.7 px, the size of small desktop interface text, and the floor alert titles keep.
constexpr double MIN_TEXT_SIZE = 24;
// The least room between the board's outer dots and its frame, in content units.
constexpr double DOT_CLEARANCE = 2;
// Overlaps and overhangs up to this are rounding: the footer row's buttons stand 140 apart and
// the 113-unit Info frame, scaled 1.25, reaches 0.6 units into More Apps' 140 (both discs
// are drawn well inside their frames).
constexpr double SLACK = 1;

struct Screen
{
    int width, height;
};

// Feeds a driver script one line at a time and runs a check before each line that asks for
// one: the driver reads a line only once the one before has run to its end, so a check sees
// the game exactly as the script left it.
class ScriptFeed : public std::streambuf
{
  public:
    using Check = std::function<void(const std::string& state)>;
    ScriptFeed(std::vector<std::string> lines, Check check)
        : mLines(std::move(lines)), mCheck(std::move(check))
    {
    }

  protected:
    int_type underflow() override
    {
        while (mNext < mLines.size())
        {
            const std::string& line = mLines[mNext++];
            if (line.rfind("@check ", 0) == 0)
            {
                mCheck(line.substr(7));
                continue;
            }
            mCurrent = line + "\n";
            setg(mCurrent.data(), mCurrent.data(), mCurrent.data() + mCurrent.size());
            return traits_type::to_int_type(mCurrent[0]);
        }
        return traits_type::eof();
    }

  private:
    std::vector<std::string> mLines;
    Check mCheck;
    size_t mNext = 0;
    std::string mCurrent;
};

std::string Describe(const engine::DisplayObject& o)
{
    const engine::Bounds b = o.ContentBounds();
    std::ostringstream s;
    s << (o.Name().empty() ? "(unnamed)" : o.Name()) << " [" << b.left << ", " << b.top << ", " << b.width
      << ", " << b.height << "]";
    return s.str();
}

engine::Bounds Shrunk(const engine::Bounds& b, double by)
{
    return engine::Bounds{b.left + by, b.top + by, b.width - 2 * by, b.height - 2 * by};
}

// Whether `upper` takes every touch where it overlaps `lower`: the one it lies over is a wide
// touch area (the Info popup's heading, a link) that gives up a small corner of itself, at
// most a tenth, to a button drawn above it, and at each point of the overlap a touch is
// offered to the button (or inside it) before the area below.
bool WinsWhereTheyMeet(const engine::DisplayObject* upper, const engine::DisplayObject* lower)
{
    const engine::Bounds a = upper->ContentBounds(), b = lower->ContentBounds();
    const double left = std::max(a.left, b.left), right = std::min(a.Right(), b.Right());
    const double top = std::max(a.top, b.top), bottom = std::min(a.Bottom(), b.Bottom());
    if (right <= left || bottom <= top || (right - left) * (bottom - top) > b.width * b.height / 10)
        return false;
    const auto within = [](const engine::DisplayObject* o, const engine::DisplayObject* root)
    { return o == root || testsupport::IsAncestor(root, o); };
    constexpr int STEPS = 8;
    for (int i = 0; i <= STEPS; ++i)
        for (int j = 0; j <= STEPS; ++j)
        {
            const double x = left + 0.01 + (right - left - 0.02) * i / STEPS;
            const double y = top + 0.01 + (bottom - top - 0.02) * j / STEPS;
            for (const engine::DisplayObject* o : engine::Current().GetStage().HitList(x, y))
            {
                if (within(o, upper))
                    break;
                if (within(o, lower))
                    return false;
            }
        }
    return true;
}

class LayoutTest : public ::testing::TestWithParam<Screen>
{
  protected:
    void CheckButtons(const std::vector<Piece>& pieces)
    {
        const engine::Bounds screen = testsupport::ContentRect();
        std::vector<Piece> touchables, boxes;
        for (const Piece& p : pieces)
        {
            if (testsupport::IsTouchable(*p.object))
                touchables.push_back(p);
            if (testsupport::IsOpaqueBox(*p.object))
                boxes.push_back(p);
        }
        for (const Piece& t : touchables)
        {
            const engine::Bounds b = t.object->ContentBounds();
            EXPECT_TRUE(b.left >= -SLACK && b.top >= -SLACK && b.Right() <= screen.width + SLACK &&
                        b.Bottom() <= screen.height + SLACK)
                << Describe(*t.object) << " is not wholly on screen";
            for (const Piece& u : touchables)
            {
                if (t.order >= u.order || testsupport::Related(t.object, u.object) ||
                    WinsWhereTheyMeet(u.object, t.object))
                    continue;
                EXPECT_FALSE(Shrunk(b, SLACK).Overlaps(u.object->ContentBounds()))
                    << Describe(*t.object) << " overlaps " << Describe(*u.object);
            }
            for (const Piece& box : boxes)
            {
                if (box.order <= t.order || testsupport::Related(t.object, box.object))
                    continue;
                EXPECT_FALSE(Shrunk(b, SLACK).Overlaps(box.object->ContentBounds()))
                    << Describe(*t.object) << " lies under the opaque box " << Describe(*box.object);
            }
        }
    }

    void CheckTexts(const std::vector<Piece>& pieces)
    {
        for (const testsupport::ShownText& t : testsupport::ShownTexts(pieces, mMarks))
        {
            EXPECT_GE(t.size, MIN_TEXT_SIZE) << '"' << t.text << "\" in " << t.where << " is too small";
            EXPECT_TRUE(t.withinOk) << '"' << t.text << "\" in " << t.where
                                    << " leaves its room on the plate";
        }
    }

    void CheckBoard(const std::vector<Piece>& pieces)
    {
        const engine::DisplayObject* container = nullptr;
        std::vector<const engine::DisplayObject*> dots;
        for (const Piece& p : pieces)
            if (const auto* image = dynamic_cast<const engine::Image*>(p.object))
            {
                if (image->Path() == "images/gameContainer.png")
                    container = image;
                else if (image->Path() == "images/corner.png")
                    dots.push_back(image);
            }
        ASSERT_NE(container, nullptr);
        ASSERT_FALSE(dots.empty());
        const engine::Bounds inside = Shrunk(container->ContentBounds(), DOT_CLEARANCE);
        for (const engine::DisplayObject* dot : dots)
        {
            const engine::Bounds b = dot->ContentBounds();
            EXPECT_TRUE(b.left >= inside.left && b.top >= inside.top && b.Right() <= inside.Right() &&
                        b.Bottom() <= inside.Bottom())
                << "a dot at " << Describe(*dot) << " reaches the frame around " << Describe(*container);
        }
    }

    // The slide art under the page dots is the plain card: along each pixel row there, the
    // colour is that of the card at the row's left margin.
    void CheckSlidesLeaveTheDotsClear()
    {
        const auto popups = game::BasePopupFactory::Get().OpenPopups();
        ASSERT_FALSE(popups.empty());
        engine::Carousel* carousel = popups.back()->Carousel();
        ASSERT_NE(carousel, nullptr);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(
            IMG_Load((fs::path(QUILLO_ASSET_DIR) / "Spritesheets" / "Sheet1.png").c_str()), SDL_FreeSurface);
        ASSERT_TRUE(loaded);
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> sheet(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        ASSERT_TRUE(sheet);
        auto pixel = [&](int x, int y)
        {
            const auto* row =
                static_cast<const Uint8*>(sheet->pixels) + static_cast<ptrdiff_t>(y) * sheet->pitch;
            return std::array<int, 4>{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
        };
        const int restore = carousel->Current();
        for (int slide = 1; slide <= static_cast<int>(carousel->SlideCount()); ++slide)
        {
            SCOPED_TRACE("slide " + std::to_string(slide));
            carousel->GoTo(slide, false);
            const engine::Sprite* art = nullptr;
            std::vector<const engine::DisplayObject*> dots;
            for (const Piece& p : testsupport::ReachablePieces())
            {
                if (const auto* sprite = dynamic_cast<const engine::Sprite*>(p.object);
                    sprite && sprite->SequenceName() == "Slide" + std::to_string(slide))
                    art = sprite;
                if (p.object->IsFocusable() && testsupport::IsAncestor(carousel, p.object))
                    dots.push_back(p.object);
            }
            ASSERT_NE(art, nullptr);
            ASSERT_FALSE(dots.empty());
            const engine::SheetFrame& frame = art->Sheet()->Info().Frame(art->SheetFrame());
            const engine::Bounds local = art->LocalBounds();
            const int cardLeft = frame.x + 28; // inside the card's rim, left of every drawing
            int differing = 0;
            for (const engine::DisplayObject* dot : dots)
            {
                const engine::Bounds b = dot->ContentBounds();
                const engine::Point a = art->ContentToLocal(b.left, b.top);
                const engine::Point z = art->ContentToLocal(b.Right(), b.Bottom());
                auto fx = [&](double lx) { return frame.x + (lx - local.left) * frame.width / local.width; };
                auto fy = [&](double ly) { return frame.y + (ly - local.top) * frame.height / local.height; };
                const int x0 = static_cast<int>(std::floor(fx(a.x))),
                          x1 = static_cast<int>(std::ceil(fx(z.x)));
                const int y0 = static_cast<int>(std::floor(fy(a.y))),
                          y1 = static_cast<int>(std::ceil(fy(z.y)));
                for (int y = std::max(y0, frame.y); y < std::min(y1, frame.y + frame.height); ++y)
                {
                    const auto card = pixel(cardLeft, y);
                    for (int x = std::max(x0, frame.x); x < std::min(x1, frame.x + frame.width); ++x)
                    {
                        const auto p = pixel(x, y);
                        for (int c = 0; c < 4; ++c)
                            if (std::abs(p[static_cast<size_t>(c)] - card[static_cast<size_t>(c)]) > 12)
                            {
                                ++differing;
                                break;
                            }
                    }
                }
            }
            EXPECT_EQ(differing, 0) << "pixels of the slide's art lie under its page dots";
        }
        carousel->GoTo(restore, false);
    }

    void Check(const std::string& state)
    {
        SCOPED_TRACE(state + " at " + std::to_string(GetParam().width) + "x" +
                     std::to_string(GetParam().height));
        mSeen.push_back(state);
        const std::vector<Piece> pieces = testsupport::ReachablePieces();
        CheckButtons(pieces);
        CheckTexts(pieces);
        if (state == "match")
            CheckBoard(pieces);
        if (state == "info")
            CheckSlidesLeaveTheDotsClear();
        if (state.rfind("alert", 0) == 0)
        {
            EXPECT_GT(engine::Current().GetAlerts().Count(), 0u) << "no alert on screen";
        }
    }

    int Run(const std::vector<std::string>& lines, bool check = true, const fs::path& docs = {})
    {
        app::Config config = ScriptedRunConfig(docs.empty() ? mTemp.Path() : docs);
        config.screenWidth = GetParam().width;
        config.screenHeight = GetParam().height;
        // Both device families' footer icons are checked: the popups show them on Android.
        config.store = engine::Store::Google;
        ScriptFeed feed(lines,
                        [this, check](const std::string& state)
                        {
                            if (check)
                                Check(state);
                        });
        std::istream in(&feed);
        std::ostringstream out, err;
        const int status = app::RunHeadless(config, in, out, err);
        EXPECT_EQ(status, 0) << err.str();
        return status;
    }

    testsupport::TempDir mTemp{"quillo-layout"};
    testsupport::TextMarks mMarks{fs::path(QUILLO_ASSET_DIR) / "text-marks.json"};
    std::vector<std::string> mSeen;
};

const char* WIN = "position P.PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP .PPPPPPPPPPCCCCCCCCC";
const char* TIE = "position P.PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP .PPPPPPPPPCCCCCCCCCC";

TEST_P(LayoutTest, EveryScreenIsClean)
{
    ASSERT_TRUE(mMarks.Loaded()) << "text-marks.json is missing from the generated assets";
    // Three earlier starts, so that this one asks for a rating.
    for (int i = 0; i < 3; ++i)
        Run({"start", "wait 1100", "suspend", "quit"}, false);
    Run({
        "start",
        "wait 3000",
        "@check alert: rating",
        "alert 3",
        "wait 100",
        "@check menu",
        "tap-button settings",
        "wait 1500",
        "@check menu, bar open",
        "tap-button facebook",
        "wait 1000",
        "@check facebook",
        "tap-button close",
        "wait 800",
        "tap-button settings",
        "wait 1500",
        "tap-button info",
        "wait 1000",
        "@check info",
        "tap-button close",
        "wait 800",
        "tap-button hard",
        "wait 1000",
        "@check match",
        "tap-button pause",
        "wait 900",
        "@check paused",
        "tap-button playagain",
        "wait 1000",
        "tap-button easy",
        "wait 1000",
        WIN,
        "tap-line 2",
        "wait 900",
        "@check alert: achievement",
        "alert 2",
        "wait 100",
        "@check won",
        "tap-button playagain",
        "wait 1000",
        "tap-button easy",
        "wait 1000",
        TIE,
        "tap-line 2",
        "wait 900",
        "@check lost",
        "tap-button playagain",
        "wait 1000",
        "tap-button easy",
        "wait 121000",
        "@check timesup",
        "tap-button playagain",
        "wait 1000",
        "tap-button extreme",
        "wait 1000",
        "@check extreme tutorial",
        "tap-button letsplay",
        "wait 800",
        "tap-button pause",
        "wait 900",
        "tap-button playagain",
        "wait 1000",
        // A post of the best time ends in the "Okay" alert.
        "tap-button settings",
        "wait 1500",
        "tap-button facebook",
        "wait 1000",
        "tap-button post",
        "wait 300",
        "@check alert: okay",
        "alert 1",
        "wait 100",
    });
    // A documents folder that cannot be made: the alert that progress will not be saved, its
    // message naming a long path.
    std::ofstream(mTemp.Path() / "file") << "x";
    engine::StorageHealth::Reset();
    Run({"start", "wait 500", "@check alert: not saved", "alert 1"}, true,
        mTemp.Path() / "file" / "a-rather-long-folder-name" / "quillomat-documents");
    engine::StorageHealth::Reset();
    for (const char* state : {"alert: rating", "menu", "menu, bar open", "facebook", "info", "match",
                              "paused", "alert: achievement", "won", "lost", "timesup", "extreme tutorial",
                              "alert: okay", "alert: not saved"})
        EXPECT_NE(std::find(mSeen.begin(), mSeen.end(), state), mSeen.end()) << state << " was never reached";
}

// The content area's table, and a small window on a laptop screen.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(Screen{640, 960}, Screen{640, 1136}, Screen{768, 1024},
                                           Screen{1536, 2048}, Screen{480, 800}, Screen{1080, 1920},
                                           Screen{800, 1280}, Screen{389, 691}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });
} // namespace
