/*
 * Runs the contact sheet renderer on the real assets and checks its pages, its list of items and
 * its failures, then checks the command line option that asks for it. The fixture gives each test
 * a scratch folder and a headless config; tests adjust that config and call Render, which returns
 * the result and can pass on the messages. Expected names and sizes are read from the asset tree
 * itself, so new art needs no change here. The command line tests at the end need no fixture and
 * render nothing.
 */
#include "app/ContactSheet.h"

#include "engine/system/Engine.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Returns an empty path on failure, which SetUp turns into a failed assertion.
fs::path MakeTempDir(const char* stem)
{
    // mkdtemp() writes the chosen name over the six X's, so it needs a string it may modify.
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// Width and height from a PNG's header, or {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A file shorter than the 24 bytes leaves the stream failed and counts as no PNG.
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G')
        return {0, 0};
    // Big-endian: the bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640. The cast keeps the top byte's
    // shift out of signed arithmetic.
    auto be32 = [&](int at)
    { return int(uint32_t(header[at]) << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]); };
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so the width
    // starts at 16 and the height at 20.
    return {be32(16), be32(20)};
}

class ContactSheetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mScratch = MakeTempDir("contact-sheet");
        ASSERT_FALSE(mScratch.empty());
        UseAssets(QUILLO_ASSET_DIR);
        mConfig.headless = true;
        mConfig.docs = mScratch / "docs";
        fs::create_directories(mConfig.docs);
    }
    void TearDown() override
    {
        // Errors go to `ec`, so a failed clean-up neither throws nor fails the test.
        std::error_code ec;
        fs::remove_all(mScratch, ec);
    }

    // Sets both paths together, so the settings always come from the same tree as the pictures.
    void UseAssets(const fs::path& assets)
    {
        mConfig.assets = assets;
        mConfig.settings = assets / "settings.json";
    }

    // The parts of the asset tree the sheet reads, copied so a test may break one of them.
    fs::path CopyAssets()
    {
        const fs::path copy = mScratch / "assets";
        fs::create_directories(copy);
        for (const char* part : {"images", "Spritesheets", "fonts"})
            fs::copy(fs::path(QUILLO_ASSET_DIR) / part, copy / part, fs::copy_options::recursive);
        fs::copy_file(fs::path(QUILLO_ASSET_DIR) / "settings.json", copy / "settings.json");
        return copy;
    }

    // Renders with the config as the test left it. The path passed is only the pattern for the
    // page names: sheet.png becomes sheet-1.png and so on.
    app::ContactSheet Render(std::string* messages = nullptr)
    {
        std::ostringstream err;
        auto sheet = app::RenderContactSheet(mConfig, mScratch / "sheet.png", err);
        if (messages)
            *messages = err.str();
        // Checked after each run, failed ones included, because a leftover engine would reach into
        // the next test.
        EXPECT_FALSE(engine::HasCurrent()) << "the run must leave no engine current";
        return sheet;
    }

    fs::path mScratch;
    app::Config mConfig;
};

TEST_F(ContactSheetTest, EveryImageFileAndAtlasFrameIsOnAPageOfTheScreensSize)
{
    std::string messages;
    const auto sheet = Render(&messages);
    ASSERT_EQ(sheet.status, 0) << messages;
    ASSERT_FALSE(sheet.pages.empty());

    for (size_t i = 0; i < sheet.pages.size(); ++i)
    {
        // Pages are numbered from 1 while the vector starts at 0.
        EXPECT_EQ(sheet.pages[i], mScratch / ("sheet-" + std::to_string(i + 1) + ".png"));
        EXPECT_EQ(PngSize(sheet.pages[i]), std::make_pair(640, 1136)) << sheet.pages[i];
        // A page of checkerboard and pictures compresses far less than a blank one would.
        EXPECT_GT(fs::file_size(sheet.pages[i]), 10000u) << sheet.pages[i];
    }
    EXPECT_FALSE(fs::exists(mScratch / "sheet.png"));

    std::set<std::string> listed;
    for (const auto& item : sheet.items)
    {
        // insert() reports false in `second` for a name already in the set.
        EXPECT_TRUE(listed.insert(item.name).second) << item.name << " listed twice";
        EXPECT_GE(item.page, 1) << item.name;
        EXPECT_LE(item.page, int(sheet.pages.size())) << item.name;
        EXPECT_GT(item.scale, 0) << item.name;
        // Pictures may be shrunk to fit but are not to be enlarged.
        EXPECT_LE(item.scale, 1) << item.name;
        EXPECT_EQ(item.name.find("-HD."), std::string::npos) << "an -HD copy listed: " << item.name;
    }

    // Walked here independently of the code under test.
    const fs::path images = fs::path(QUILLO_ASSET_DIR) / "images";
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(images))
    {
        // Skips folders, other file types and the -HD copies: "background" is counted,
        // "background-HD" is not.
        const std::string stem = entry.path().stem().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".png" ||
            (stem.size() > 3 && stem.substr(stem.size() - 3) == "-HD"))
            continue;
        ++files;
        // Items are named by their path below images, with forward slashes on every platform.
        EXPECT_TRUE(listed.count(entry.path().lexically_relative(images).generic_string()))
            << entry.path() << " missing from the sheet";
    }
    // Guards against a walk that finds next to nothing, where the loop's checks would pass without
    // testing much.
    EXPECT_GT(files, 10u);

    // Every frame of both atlases, at its untrimmed size.
    for (const char* atlas : {"Sheet1", "Sheet2"})
    {
        std::ifstream in(fs::path(QUILLO_ASSET_DIR) / "Spritesheets" / (std::string(atlas) + "Info.json"));
        const auto info = nlohmann::json::parse(in);
        ASSERT_FALSE(info["frames"].empty());
        for (const auto& frame : info["frames"])
        {
            // Atlas items carry the sheet's name in front, as in "Sheet2/EasyButton", so equal
            // frame names in the two atlases stay apart.
            const std::string name = std::string(atlas) + "/" + frame["name"].get<std::string>();
            const auto item = std::find_if(sheet.items.begin(), sheet.items.end(),
                                           [&](const app::ContactSheetItem& i) { return i.name == name; });
            ASSERT_NE(item, sheet.items.end()) << name << " missing from the sheet";
            // A frame without a source size was not trimmed, so its own size is expected. The
            // fallback is evaluated in either case, so each frame needs "width" and "height".
            EXPECT_EQ(item->width, frame.value("sourceWidth", frame["width"].get<int>())) << name;
            EXPECT_EQ(item->height, frame.value("sourceHeight", frame["height"].get<int>())) << name;
        }
    }
}

// Renders the same assets for a small and a large screen. The file drawn must change to the -HD
// copy, while the listed size must not.
TEST_F(ContactSheetTest, TheScreenDecidesWhetherTheHdCopiesAreDrawn)
{
    struct Case
    {
        int width, height;
        const char* background;
        const char* atlas;
    };
    for (const Case& c : {Case{640, 1136, "images/background.png", "Spritesheets/Sheet2.png"},
                          Case{1536, 2048, "images/background-HD.png", "Spritesheets/Sheet2-HD.png"}})
    {
        mConfig.screenWidth = c.width;
        mConfig.screenHeight = c.height;
        std::string messages;
        const auto sheet = Render(&messages);
        ASSERT_EQ(sheet.status, 0) << messages;
        for (const auto& item : sheet.items)
        {
            if (item.name == "background.png")
            {
                EXPECT_EQ(item.drawnFile, c.background) << c.width;
                // Listed at the base file's size, whichever file is drawn.
                EXPECT_EQ(item.width, 800);
                EXPECT_EQ(item.height, 1420);
            }
            if (item.name == "Sheet2/EasyButton")
            {
                EXPECT_EQ(item.drawnFile, c.atlas) << c.width;
            }
        }
        ASSERT_FALSE(sheet.pages.empty());
        // The pages take the configured screen's size, not a fixed one.
        EXPECT_EQ(PngSize(sheet.pages.front()), std::make_pair(c.width, c.height));
    }
}

// Damages one asset per case in a copy of the tree: a picture, an -HD copy, an atlas description
// and an atlas image. Each must give status 2, a message naming the asset, and no pages.
TEST_F(ContactSheetTest, AnAssetThatDoesNotLoadEndsTheRunWithStatus2)
{
    struct Case
    {
        const char* file;
        const char* content; // nullptr: the file is removed
        const char* named;   // what the message must name
    };
    for (const Case& c : {Case{"images/corner.png", "not a picture", "images/corner.png"},
                          Case{"images/corner-HD.png", "not a picture", "images/corner-HD.png"},
                          Case{"Spritesheets/Sheet2Info.json", nullptr, "Sheet2"},
                          Case{"Spritesheets/Sheet1.png", "not a picture", "Sheet1"}})
    {
        // A fresh copy for each case, so that exactly one asset is bad.
        const fs::path assets = CopyAssets();
        if (c.content)
            std::ofstream(assets / c.file, std::ios::trunc) << c.content;
        else
            fs::remove(assets / c.file);
        UseAssets(assets);
        // The -HD copy is only read where the screen calls for it.
        mConfig.screenWidth = 1536;
        mConfig.screenHeight = 2048;

        std::string messages;
        const auto sheet = Render(&messages);
        EXPECT_EQ(sheet.status, 2) << c.file;
        EXPECT_NE(messages.find(c.named), std::string::npos) << c.file << ": " << messages;
        EXPECT_TRUE(sheet.pages.empty()) << c.file;
        // An empty list is not enough: the first page must not be on disk either.
        EXPECT_FALSE(fs::exists(mScratch / "sheet-1.png")) << c.file;
        // The next CopyAssets() copies without an overwrite option and would throw on files that
        // already exist.
        fs::remove_all(assets);
    }
}

// Accepts the value as a separate argument or after "=". It must be refused without --headless,
// together with --script, with an empty value and with none.
TEST(ContactSheetCommandLineTest, TheOptionRunsHeadlessInPlaceOfAScript)
{
    struct Case
    {
        std::vector<std::string> args;
        bool accepted;
    };
    const Case cases[] = {
        {{"--headless", "--contact-sheet", "out/sheet.png", "--screen", "768x1024"}, true},
        {{"--headless", "--contact-sheet=sheet.png"}, true},
        {{"--contact-sheet", "sheet.png"}, false},
        {{"--headless", "--contact-sheet", "sheet.png", "--script", "play.txt"}, false},
        {{"--headless", "--contact-sheet", ""}, false},
        {{"--headless", "--contact-sheet"}, false},
    };
    for (const Case& c : cases)
    {
        const auto config = app::ParseCommandLine(c.args);
        EXPECT_EQ(bool(config), c.accepted) << c.args.back() << ": " << config.Message();
        if (!c.accepted)
        {
            // A refusal must come with a message to show.
            EXPECT_FALSE(config.Message().empty());
        }
    }
    // Parses the first accepted case again, now for the values: the path is kept as given and no
    // script is set.
    const auto config = app::ParseCommandLine(cases[0].args);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->contactSheet, fs::path("out/sheet.png"));
    EXPECT_TRUE(config->script.empty());
}

// The number goes between the stem and the extension, and a name without an extension gets ".png".
TEST(ContactSheetCommandLineTest, PagesAreNumberedBesideTheGivenFile)
{
    EXPECT_EQ(app::ContactSheetPage("/tmp/out/sheet.png", 3), fs::path("/tmp/out/sheet-3.png"));
    EXPECT_EQ(app::ContactSheetPage("sheet", 1), fs::path("sheet-1.png"));
}
} // namespace
