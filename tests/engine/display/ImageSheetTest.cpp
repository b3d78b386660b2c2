/*
 * Checks how sprite sheets are described and which image file they are drawn from. A SheetInfo
 * comes from a JSON table in the asset folder or from an even grid; an ImageSheet joins it to an
 * image path, and Image and Sprite take their size from its frames. Frames are numbered from 1.
 * The last test starts an engine for each screen size, because the choice between the plain and
 * the "-HD" file depends on it.
 */
#include "engine/display/ImageSheet.h"

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

#include "engine/display/DisplayTestSupport.h"

#include <fstream>

namespace engine::test
{
namespace
{
class ImageSheetTest : public DisplayTest
{
  protected:
    void WriteText(const std::string& relative, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads it.
        std::ofstream(AssetDir() / relative) << text;
    }
};

// The third frame is trimmed: 26 x 26 pixels are stored, and they belong at (7, 6) within an uncut
// 40 x 40 picture.
constexpr const char* SHEET = R"({"sheetContentWidth":1805,"sheetContentHeight":987,"frames":[
  {"name":"HowToPlayText","x":0,"y":0,"width":380,"height":46},
  {"name":"SliderActive","x":400,"y":0,"width":40,"height":40},
  {"name":"SliderInactive","x":450,"y":0,"width":26,"height":26,
   "sourceX":7,"sourceY":6,"sourceWidth":40,"sourceHeight":40}]})";

TEST_F(ImageSheetTest, LoadsFramesTrimmedFramesAndTheNameIndex)
{
    WriteText("sheet.json", SHEET);
    auto info = SheetInfo::LoadFile("sheet.json");
    ASSERT_TRUE(info) << info.Message();
    EXPECT_EQ(info->SheetContentWidth(), 1805);
    EXPECT_EQ(info->SheetContentHeight(), 987);
    ASSERT_EQ(info->FrameCount(), 3);
    EXPECT_EQ(info->GetFrameIndex("SliderInactive"), 3);
    EXPECT_EQ(info->GetFrameIndex("HowToPlayText"), 1);
    // An unknown name gives an empty optional rather than a number that could be taken for a
    // frame.
    EXPECT_FALSE(info->GetFrameIndex("NoSuchFrame").has_value());
    EXPECT_FALSE(info->GetFrameIndex("").has_value());

    const SheetFrame& plain = info->Frame(2);
    EXPECT_FALSE(plain.trimmed);
    EXPECT_EQ(plain.DrawnWidth(), 40);
    const SheetFrame& trimmed = info->Frame(3);
    EXPECT_TRUE(trimmed.trimmed);
    EXPECT_EQ(trimmed.sourceX, 7);
    EXPECT_EQ(trimmed.sourceY, 6);

    // A trimmed frame is drawn at its uncut size, as image and as sprite.
    auto sheet = std::make_shared<ImageSheet>("sheet.png", *info);
    // No sheet.png is written in this test: the sizes come from the table alone.
    Image img(sheet, 3);
    EXPECT_DOUBLE_EQ(img.Width(), 40);
    EXPECT_DOUBLE_EQ(img.Height(), 40);
    // The sprite starts on the first sequence listed, so its width is that of the trimmed frame,
    // uncut.
    Sprite sprite(sheet, {Sequence{"SliderInactive", {3}}, Sequence{"HowToPlayText", {1}}});
    EXPECT_DOUBLE_EQ(sprite.Width(), 40);
    sprite.SetSequence("HowToPlayText");
    EXPECT_EQ(sprite.SheetFrame(), 1);
    EXPECT_DOUBLE_EQ(sprite.Width(), 380);
    sprite.SetSequence("Unknown"); // ignored
    EXPECT_EQ(sprite.SequenceName(), "HowToPlayText");
}

TEST_F(ImageSheetTest, BrokenTablesAreRefusedWithAReason)
{
    // Each text is paired with a word that the error message must contain, so a table refused for
    // another reason fails the test too. A lone "sourceX" is refused because the trim fields
    // belong together. 1e308 is a valid JSON number, so the range has to be checked before it is
    // converted to an int.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "JSON"},
        {R"({"frames":[]})", "content size"},
        {R"({"sheetContentWidth":10,"sheetContentHeight":10})", "frame list"},
        {R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"name":"a","x":0,"y":0,"width":5}]})",
         "height"},
        {R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"name":"a","x":0,"y":0,"width":5,"height":5,"sourceX":1}]})",
         "source"},
        // Found by fuzzing: measures beyond an int, and a name that is not text.
        {R"({"sheetContentWidth":1e308,"sheetContentHeight":10,"frames":[]})", "content size"},
        {R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"name":"a","x":1e300,"y":0,"width":5,"height":5}]})",
         "\"x\""},
        {R"({"sheetContentWidth":10,"sheetContentHeight":10,"frames":[{"name":7,"x":0,"y":0,"width":5,"height":5}]})",
         "name"},
    };
    for (const auto& [text, reason] : cases)
    {
        // Every case overwrites the same file, so the loader has to read it afresh each time.
        WriteText("bad.json", text);
        const auto info = SheetInfo::LoadFile("bad.json");
        EXPECT_FALSE(info) << text;
        EXPECT_NE(info.Message().find(reason), std::string::npos) << info.Message();
    }
    const auto missing = SheetInfo::LoadFile("missing.json");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.Message().find("cannot read"), std::string::npos);
}

TEST_F(ImageSheetTest, GridCutsEqualFramesLeftToRightWrappingRows)
{
    // A width of 90 holds three frames of 30, so frame 3 ends the first row at x = 60 and frame 4
    // starts the second at (0, 40). The sixth cell stays unused, because the count is 5.
    const SheetInfo grid = SheetInfo::Grid(30, 40, 5, 90, 80);
    ASSERT_EQ(grid.FrameCount(), 5);
    EXPECT_EQ(grid.Frame(3).x, 60);
    EXPECT_EQ(grid.Frame(3).y, 0);
    EXPECT_EQ(grid.Frame(4).x, 0);
    EXPECT_EQ(grid.Frame(4).y, 40);
    // A two-frame button file: normal on top, pressed below.
    auto button = ImageSheet::FromGrid("b.png", 236, 75, 2, 236, 150);
    // The sheet is one frame wide, so the second frame wraps at once to y = 75.
    EXPECT_EQ(button->Info().Frame(2).y, 75);
    EXPECT_EQ(button->Info().SheetContentHeight(), 150);
}

struct HdCase
{
    int screenW, screenH;
    bool hdFileExists;
    const char* expected;
    bool plainFileExists = true;
};

TEST_F(ImageSheetTest, TheHdVariantIsUsedOnlyOnDenseScreensWhenItExists)
{
    // The figures beside the cases equal the smaller of width / 800 and height / 1200: 1536 x 2048
    // gives 1.92 and 1.71, so 1.71 counts. The 1.3 case must take the HD file and the 1.25 case
    // must not, which pins the limit between them with 1.3 included.
    const HdCase cases[] = {
        {1080, 1920, true, "images/dot-HD.png"}, // 1.35 px per unit
        {1536, 2048, true, "images/dot-HD.png"}, // 1.71
        {1040, 1560, true, "images/dot-HD.png"}, // exactly 1.3
        {1080, 1920, false, "images/dot.png"},
        {640, 1136, true, "images/dot.png"},  // 0.8
        {1000, 1500, true, "images/dot.png"}, // 1.25
        // A tree with the "-HD" copy alone (the web page's on a dense screen) draws it anywhere.
        {640, 1136, true, "images/dot-HD.png", false},
        {1080, 1920, true, "images/dot-HD.png", false},
        {640, 1136, false, "images/dot.png", false}, // neither: reported as missing when drawn
    };
    for (const HdCase& c : cases)
    {
        // Clears the files of the case before, which would otherwise still be found.
        std::filesystem::remove_all(AssetDir() / "images");
        std::filesystem::create_directories(AssetDir() / "images");
        if (c.plainFileExists)
            WriteSolidPng("images/dot.png", 4, 4, Color{255, 0, 0, 255});
        if (c.hdFileExists)
            WriteSolidPng("images/dot-HD.png", 8, 8, Color{0, 255, 0, 255});
        // Comes after the files are written and before the image is made, so the path is resolved
        // for this screen and these files.
        MakeEngine(c.screenW, c.screenH);
        Image img("images/dot.png", 30, 30);
        EXPECT_EQ(img.ResolvedPath(), c.expected) << c.screenW << "x" << c.screenH;
        EXPECT_DOUBLE_EQ(img.Width(), 30); // the display size does not change
        // The grid is given in the plain file's measures, 4 x 4, and stays the same when the 8 x 8
        // HD file is chosen.
        ImageSheet sheet("images/dot.png", SheetInfo::Grid(2, 2, 4, 4, 4));
        EXPECT_EQ(sheet.ResolvedImagePath(), c.expected);
    }
}
} // namespace
} // namespace engine::test
