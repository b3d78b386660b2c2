/*
 * Checks the frame tables, sequences and image path held by the sheet module, and the errors its
 * sequence loader gives for bad JSON. The fixture creates the Sheets singleton, fills it through
 * LoadAtlases and unloads it again, so its tests only read data that is already in place. Two
 * tests stay outside the fixture: one looks at the singleton between Load and LoadAtlases, the
 * other passes hand-written files straight to the static LoadSequences.
 */
#include "game/media/Sheets.h"

#include "game/core/SystemTestEngine.h"
#include "support/AtlasFrames.h"

#include "engine/display/Sprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
using game::Sheets;

class SheetsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Load makes the object that Get returns, so it has to come before LoadAtlases. If the
        // atlases fail to load, the fatal assertion keeps the test body from running and prints
        // the reason.
        Sheets::Load();
        const engine::Status loaded = Sheets::Get().LoadAtlases();
        ASSERT_TRUE(loaded) << loaded.Message();
    }
    void TearDown() override { Sheets::Unload(); }
    Sheets& S() { return Sheets::Get(); }

    // As a member it is built before SetUp and destroyed after TearDown, so the engine outlives
    // the loaded sheets.
    systemtest::TestEngine mEngine;
};

TEST_F(SheetsTest, Sheet1HoldsTheEightInfoFramesInOrder)
{
    const auto& info = S().Sheet1Info;
    EXPECT_EQ(info.SheetContentWidth(), 1805);
    EXPECT_EQ(info.SheetContentHeight(), 987);
    ASSERT_EQ(info.FrameCount(), 8);
    struct Frame
    {
        const char* name;
        int w, h;
    };
    const Frame frames[] = {{"HowToPlayText", 380, 46}, {"Slide1", 599, 510},      {"Slide2", 599, 471},
                            {"Slide3", 599, 510},       {"Slide4", 599, 471},      {"Slide5", 599, 510},
                            {"SliderActive", 40, 40},   {"SliderInactive", 40, 40}};
    for (int i = 0; i < 8; ++i)
    {
        // Frame numbers start at 1: HowToPlayText, at array position 0, is frame 1, and
        // SliderInactive, at position 7, is frame 8.
        EXPECT_EQ(info.GetFrameIndex(frames[i].name), i + 1) << frames[i].name;
        EXPECT_EQ(info.Frame(i + 1).DrawnWidth(), frames[i].w) << frames[i].name;
        EXPECT_EQ(info.Frame(i + 1).DrawnHeight(), frames[i].h) << frames[i].name;
    }
    EXPECT_EQ(S().Sheet1->ImagePath(), "Spritesheets/Sheet1.png");
}

TEST_F(SheetsTest, SliderInactiveIsATrimmedFrame)
{
    const auto& frame = S().Sheet1Info.Frame(*S().Sheet1Info.GetFrameIndex("SliderInactive"));
    // The sheet stores only a 26 by 26 piece of a 40 by 40 picture. Placed at 7, 6 it ends at 33,
    // 32, which leaves 7 empty columns on the right and 8 empty rows below. The drawn size stays
    // 40 by 40.
    EXPECT_TRUE(frame.trimmed);
    EXPECT_EQ(frame.width, 26);
    EXPECT_EQ(frame.height, 26);
    EXPECT_EQ(frame.sourceX, 7);
    EXPECT_EQ(frame.sourceY, 6);
    EXPECT_EQ(frame.sourceWidth, 40);
    EXPECT_EQ(frame.sourceHeight, 40);
}

TEST_F(SheetsTest, Sheet1SequencesShowTheFrameOfTheirName)
{
    // Sequence order differs from frame order: HowToPlayText is last here but is frame 1, so the
    // expected frame is looked up by name and not by position.
    const std::vector<std::string> names{"Slide1", "Slide2",       "Slide3",         "Slide4",
                                         "Slide5", "SliderActive", "SliderInactive", "HowToPlayText"};
    const auto& sequences = S().Sheet1Sequence;
    ASSERT_EQ(sequences.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(sequences[i].name, names[i]);
        EXPECT_EQ(sequences[i].frames, std::vector<int>{*S().Sheet1Info.GetFrameIndex(names[i])});
        EXPECT_EQ(sequences[i].timeMs, 250);
        EXPECT_EQ(sequences[i].loopCount, 1);
    }
    engine::Sprite sprite(S().Sheet1, S().Sheet1Sequence);
    sprite.SetSequence("SliderInactive");
    EXPECT_EQ(sprite.SheetFrame(), 8);
    // A trimmed frame gives the sprite its full width of 40, not the 26 stored in the sheet.
    EXPECT_EQ(sprite.Width(), 40);
}

TEST_F(SheetsTest, Sheet2HasEveryFrameTheScreensDraw)
{
    const auto& info = S().Sheet2Info;
    EXPECT_EQ(info.SheetContentWidth(), 1024);
    EXPECT_EQ(info.SheetContentHeight(), 1024);
    for (const auto& f : testsupport::SHEET2_FRAMES)
    {
        const auto index = info.GetFrameIndex(f.name);
        // Has to be fatal, because the next lines dereference the index.
        ASSERT_TRUE(index) << f.name;
        EXPECT_EQ(info.Frame(*index).DrawnWidth(), f.width) << f.name;
        EXPECT_EQ(info.Frame(*index).DrawnHeight(), f.height) << f.name;
    }
    EXPECT_TRUE(S().Sheet2Sequence.empty());
}

TEST_F(SheetsTest, UnknownFrameNamesGiveNothing)
{
    for (const char* name : {"", "Slide6", "slide1", "Logo "})
        EXPECT_FALSE(S().Sheet1Info.GetFrameIndex(name)) << name;
    // Each sheet answers only for its own frames: this name is frame 1 of the first sheet.
    EXPECT_FALSE(S().Sheet2Info.GetFrameIndex("HowToPlayText"));
}

TEST(SheetsLoadTest, BeforeLoadingTheAtlasesAreEmptyButPresent)
{
    // Uses a local engine because the fixture's SetUp would already have loaded the atlases.
    systemtest::TestEngine engine;
    Sheets::Load();
    ASSERT_NE(Sheets::Get().Sheet1, nullptr);
    ASSERT_NE(Sheets::Get().Sheet2, nullptr);
    EXPECT_EQ(Sheets::Get().Sheet1Info.FrameCount(), 0);
    EXPECT_FALSE(Sheets::Get().Sheet2Info.GetFrameIndex("Logo"));
    Sheets::Unload();
}

TEST(SheetsLoadTest, ASequenceNamingAMissingFrameIsRefused)
{
    systemtest::TestEngine engine;
    auto info = engine::SheetInfo::Grid(10, 10, 2, 20, 10); // frames without names
    const auto file = engine->GetFiles().DocumentsDir() / "Seq.json";
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"name":"A","frames":["Nope"],"time":250,"loopCount":1}])", "unknown frame \"Nope\""},
        {R"({"name":"A"})", "not a JSON list"},
        {R"([{"frames":[]}])", "needs a \"name\""},
        {R"([{"name":"A","frames":[1]}])", "other than text"},
    };
    for (const auto& [text, message] : cases)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // LoadSequences opens the file. Opening it again also discards the text of the case
        // before.
        std::ofstream(file) << text;
        const auto sequences = Sheets::LoadSequences(file.string(), info);
        EXPECT_FALSE(sequences) << text;
        EXPECT_NE(sequences.Message().find(message), std::string::npos) << sequences.Message();
    }
    // An empty list is valid and loads, while a file that does not exist is an error.
    std::ofstream(file) << "[]";
    EXPECT_TRUE(Sheets::LoadSequences(file.string(), info));
    const auto missing =
        Sheets::LoadSequences((engine->GetFiles().DocumentsDir() / "none.json").string(), info);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.Message().find("cannot read"), std::string::npos);
}
} // namespace
