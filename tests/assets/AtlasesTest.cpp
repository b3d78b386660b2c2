/*
 * Checks the generated sprite sheets against their JSON tables and the frame lists in the test
 * support code. CheckSheet covers what both sheets share: size, frame bounds, overlaps and the
 * double-size image. The tests then look at names and sizes, trimming, the pixels themselves and
 * the animation sequences. Tables and images are read from the asset tree, so the assets have to
 * be generated before the tests run.
 */
#include "AssetFiles.h"
#include "support/AtlasFrames.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace assettest;

namespace
{
using testsupport::SHEET1_FRAMES;
using testsupport::SHEET2_FRAMES;

// Throws when the file cannot be opened or is not valid JSON; GoogleTest reports the exception as
// a failure of the test that asked for it.
nlohmann::json ReadJson(const std::string& path)
{
    std::ifstream in(Root() / path);
    if (!in)
        throw std::runtime_error("missing " + path);
    return nlohmann::json::parse(in);
}

class Atlases : public ::testing::Test
{
  protected:
    // The PNG loader is set up once for the whole suite and shut down after its last test.
    static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
    static void TearDownTestSuite() { IMG_Quit(); }

    // Checks the frame table against the sheet's content size: every frame inside the sheet,
    // none overlapping another, and the sheet images at 1x and 2x that size.
    static void CheckSheet(const std::string& name, int contentW, int contentH, const nlohmann::json& info)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(info.at("sheetContentWidth"), contentW);
        EXPECT_EQ(info.at("sheetContentHeight"), contentH);
        const auto& frames = info.at("frames");
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const auto& a = frames[i];
            const int ax = a.at("x"), ay = a.at("y"), aw = a.at("width"), ah = a.at("height");
            // Edges may touch the sheet's border: in a sheet 1024 wide, a frame at x 1000 may be
            // 24 wide but not 25.
            EXPECT_TRUE(ax >= 0 && ay >= 0 && ax + aw <= contentW && ay + ah <= contentH) << a.dump();
            // Starting at i + 1 compares each pair once and never a frame with itself; eight
            // frames give 28 pairs.
            for (size_t j = i + 1; j < frames.size(); ++j)
            {
                const auto& b = frames[j];
                const int bx = b.at("x"), by = b.at("y"), bw = b.at("width"), bh = b.at("height");
                // Two rectangles are apart when one ends at or before the other's start on either
                // axis. A frame at x 0 with width 40 and one at x 40 only touch, which is allowed.
                const bool apart = ax + aw <= bx || bx + bw <= ax || ay + ah <= by || by + bh <= ay;
                EXPECT_TRUE(apart) << a.dump() << " overlaps " << b.dump();
            }
        }
        const SurfacePtr base = LoadRgba("Spritesheets/" + name + ".png");
        const SurfacePtr hd = LoadRgba("Spritesheets/" + name + "-HD.png");
        // The sizes below dereference both surfaces, so a failed load has to stop here. It leaves
        // only CheckSheet; the calling test goes on with its own checks.
        ASSERT_TRUE(base && hd) << IMG_GetError();
        EXPECT_EQ(base->w, contentW);
        EXPECT_EQ(base->h, contentH);
        // The table stays in 1x units for both images: Sheet1 at 1805 by 987 needs an HD image of
        // 3610 by 1974.
        EXPECT_EQ(hd->w, 2 * contentW);
        EXPECT_EQ(hd->h, 2 * contentH);
    }
};
} // namespace

TEST_F(Atlases, Sheet1ListsItsEightFramesInOrder)
{
    const auto info = ReadJson("Spritesheets/Sheet1Info.json");
    CheckSheet("Sheet1", 1805, 987, info);
    const auto& frames = info.at("frames");
    // The loop indexes both lists by the same i, so their lengths must agree first. Position
    // matters here as well as name.
    ASSERT_EQ(frames.size(), std::size(SHEET1_FRAMES));
    for (size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(frames[i].at("name"), SHEET1_FRAMES[i].name) << "frame " << i + 1;
        EXPECT_EQ(frames[i].at("width"), SHEET1_FRAMES[i].width) << SHEET1_FRAMES[i].name;
        EXPECT_EQ(frames[i].at("height"), SHEET1_FRAMES[i].height) << SHEET1_FRAMES[i].name;
    }
}

TEST_F(Atlases, SliderInactiveIsTrimmedInsideAFortyUnitFrame)
{
    const auto info = ReadJson("Spritesheets/Sheet1Info.json");
    for (const auto& f : info.at("frames"))
    {
        const bool trimmed = f.contains("sourceX");
        // Works in both directions: SliderInactive must carry the trim fields, and a frame with
        // any other name must not.
        EXPECT_EQ(trimmed, f.at("name") == "SliderInactive") << f.dump();
        if (f.at("name") != "SliderInactive")
            continue;
        // The stored picture is only part of a 40 by 40 frame and starts 7 units from its left
        // edge and 6 from its top.
        EXPECT_EQ(f.at("sourceX"), 7);
        EXPECT_EQ(f.at("sourceY"), 6);
        EXPECT_EQ(f.at("sourceWidth"), 40);
        EXPECT_EQ(f.at("sourceHeight"), 40);
    }
}

TEST_F(Atlases, Sheet2HoldsEveryFrameTheScreensDraw)
{
    const auto info = ReadJson("Spritesheets/Sheet2Info.json");
    CheckSheet("Sheet2", 1024, 1024, info);
    std::map<std::string, std::pair<int, int>> sizes;
    // emplace reports false when the name is already in the map, which is how a duplicate frame
    // shows up.
    for (const auto& f : info.at("frames"))
        EXPECT_TRUE(sizes.emplace(f.at("name"), std::pair<int, int>(f.at("width"), f.at("height"))).second)
            << "duplicate " << f.at("name");
    // Checked by name, so the order of the frames is free and the sheet may hold more than the
    // list asks for.
    for (const auto& want : SHEET2_FRAMES)
    {
        // Comes before the lookup because operator[] would add a missing name with size 0 by 0.
        ASSERT_TRUE(sizes.count(want.name)) << want.name;
        EXPECT_EQ(sizes[want.name], std::make_pair(want.width, want.height)) << want.name;
    }
}

TEST_F(Atlases, FramesAreDrawnWhereTheTableSaysAtBothResolutions)
{
    for (const std::string name : {"Sheet1", "Sheet2"})
    {
        const auto info = ReadJson("Spritesheets/" + name + "Info.json");
        const SurfacePtr base = LoadRgba("Spritesheets/" + name + ".png");
        const SurfacePtr hd = LoadRgba("Spritesheets/" + name + "-HD.png");
        ASSERT_TRUE(base && hd);
        for (const auto& f : info.at("frames"))
        {
            const int x = f.at("x"), y = f.at("y"), w = f.at("width"), h = f.at("height");
            int top = 0, topHd = 0;
            // Takes the highest alpha in the frame's rectangle; a single pixel above 100 is enough
            // to show that something was drawn there.
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    top = std::max(top, static_cast<int>(Pixel(base.get(), x + i, y + j)[3]));
            // The same rectangle with position and size doubled: x 10 and width 20 in the table
            // cover columns 20 to 59 of the HD image.
            for (int j = 0; j < 2 * h; ++j)
                for (int i = 0; i < 2 * w; ++i)
                    topHd = std::max(topHd, static_cast<int>(Pixel(hd.get(), 2 * x + i, 2 * y + j)[3]));
            EXPECT_GT(top, 100) << name << ":" << f.at("name");
            EXPECT_GT(topHd, 100) << name << ":" << f.at("name");
        }
    }
}

TEST_F(Atlases, SequenceListsNameTheirFrames)
{
    const auto seq1 = ReadJson("Spritesheets/Sheet1Sequence.json");
    const std::vector<std::string> order = {"Slide1", "Slide2",       "Slide3",         "Slide4",
                                            "Slide5", "SliderActive", "SliderInactive", "HowToPlayText"};
    ASSERT_EQ(seq1.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
    {
        EXPECT_EQ(seq1[i].at("name"), order[i]);
        // Each sequence holds a single frame, the one it is named after, so the list's order and
        // its frame names are checked against one table.
        EXPECT_EQ(seq1[i].at("frames"), nlohmann::json::array({order[i]}));
        EXPECT_EQ(seq1[i].at("time"), 250);
        EXPECT_EQ(seq1[i].at("loopCount"), 1);
    }
    // Sheet2 has no sequences, but its file must still exist and hold an empty array.
    EXPECT_EQ(ReadJson("Spritesheets/Sheet2Sequence.json"), nlohmann::json::array());
}
