/*
 * Exercises saving and loading of JSON documents on a real folder: the file format, damaged input,
 * and writes that fail part of the way. The fixture starts an engine on its own documents folder
 * before it loads JsonHelper. The tests then go through Save and Load but look at the raw bytes
 * with ReadFile, so that a mistake the two share cannot cancel itself out.
 */
#include "game/system/JsonHelper.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace
{
// A file that cannot be opened reads as no text at all, so tests that care whether a file exists
// ask fs::exists first.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& file, const std::string& text)
{
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the caller's next step.
    std::ofstream(file, std::ios::binary) << text;
}

class JsonHelperTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        StartEngine(mDocs);
        game::JsonHelper::Load();
    }
    // A second call moves the running engine to another documents folder while the JsonHelper
    // loaded in SetUp stays in place.
    void StartEngine(const fs::path& docs) { mEngine.Start({}, docs); }
    game::JsonHelper& Json() { return game::JsonHelper::Get(); }

    testsupport::TestEngine mEngine{"quillo-json"};
    // Members are initialised in the order of declaration, so this must stay below mEngine, which
    // it reads.
    fs::path mDocs = mEngine.Docs();
};

TEST_F(JsonHelperTest, SaveThenLoadRoundTripsAndFollowsTheFileFormat)
{
    nlohmann::json data = {{"WinsEasy", 3},
                           {"BestTimeHard", 23444.5},
                           {"EnableMusic", false},
                           {"PlayerName", "Quill"},
                           {"Achievements", nlohmann::json::object()},
                           {"BestTimeExtreme", nullptr}};
    ASSERT_TRUE(Json().Save(data, "file.txt"));

    nlohmann::json onDisk = nlohmann::json::parse(ReadFile(mDocs / "file.txt"));
    EXPECT_EQ(onDisk["Achievements"], nlohmann::json::array()) << "an empty map is written as []";
    EXPECT_FALSE(onDisk.contains("BestTimeExtreme")) << "a null member is left out, not written as null";
    EXPECT_FALSE(fs::exists(mDocs / "file.txt.tmp"));

    game::DataObject loaded = Json().Load("file.txt");
    EXPECT_EQ(loaded.File, "file.txt");
    EXPECT_EQ(loaded.Data["WinsEasy"], 3);
    EXPECT_EQ(loaded.Data["BestTimeHard"], 23444.5);
    EXPECT_EQ(loaded.Data["EnableMusic"], false);
    EXPECT_EQ(loaded.Data["PlayerName"], "Quill");
}

TEST_F(JsonHelperTest, InvalidUtf8TextIsSavedNotThrown)
{
    // The byte FF never occurs in valid UTF-8, and the JSON library's dump throws on it by
    // default. Only the type is checked after loading, so the text put in its place is left open.
    ASSERT_TRUE(Json().Save(nlohmann::json{{"PlayerName", "Qu\xffill"}}, "file.txt"));
    EXPECT_TRUE(Json().Load("file.txt").Data["PlayerName"].is_string());
}

TEST_F(JsonHelperTest, EmptyTopLevelStaysAnObject)
{
    ASSERT_TRUE(Json().Save(nlohmann::json::object(), "file.txt"));
    // An empty map inside the document is written as [], but the document itself must stay {}
    // because Load takes nothing but an object at the top level.
    EXPECT_EQ(ReadFile(mDocs / "file.txt"), "{}");
}

TEST_F(JsonHelperTest, MissingFileGivesEmptyObjectAndWritesNothing)
{
    game::DataObject loaded = Json().Load("absent.txt");
    EXPECT_EQ(loaded.Data, nlohmann::json::object());
    EXPECT_TRUE(fs::is_empty(mDocs));
}

TEST_F(JsonHelperTest, DataObjectSaveWritesItsFile)
{
    // The file does not exist yet; the object still remembers its name, which is why Save needs no
    // argument.
    game::DataObject object = Json().Load("file.txt");
    object.Data["LastRun"] = 12;
    object.Save();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(mDocs / "file.txt")), (nlohmann::json{{"LastRun", 12}}));
}

TEST_F(JsonHelperTest, UnwritableFolderReturnsFalse)
{
    // A regular file where the folder should be: no write succeeds, even for root.
    WriteFile(mDocs / "plain", "x");
    StartEngine(mDocs / "plain" / "docs");
    EXPECT_FALSE(Json().Save(nlohmann::json{{"WinsEasy", 1}}, "file.txt"));
}

TEST_F(JsonHelperTest, DamagedFilesAreCopiedAsideWithoutOverwritingEarlierCopies)
{
    // "[1, 2]" and "\"text\"" are valid JSON, but count as damaged because the top level is not an
    // object.
    const std::string cases[] = {"", "{\"Stats\": {\"Easy\"", "[1, 2]", "\"text\"", "not json"};
    int n = 0;
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        WriteFile(mDocs / "file.txt", text);
        game::DataObject loaded = Json().Load("file.txt");
        EXPECT_EQ(loaded.Data, nlohmann::json::object());
        ++n;
        // The first copy has no number and the second is already -2, so the five rounds end at
        // file.txt.damaged-5.
        fs::path copy =
            mDocs / (n == 1 ? std::string("file.txt.damaged") : "file.txt.damaged-" + std::to_string(n));
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_EQ(ReadFile(copy), text);
    }
    EXPECT_EQ(ReadFile(mDocs / "file.txt.damaged-2"), "{\"Stats\": {\"Easy\"");
}

TEST_F(JsonHelperTest, FailedWriteLeavesThePreviousFileWhole)
{
    const std::string previous = "{\"WinsEasy\":7,\"BestTimeEasy\":23450}";
    WriteFile(mDocs / "file.txt", previous);

    // A file-size limit makes the temporary file's write stop short, as a full disk would.
    nlohmann::json big = {{"PlayerName", std::string(4096, 'q')}, {"WinsEasy", 8}};
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ ends the process by default. Once it is ignored, a write past the limit fails with
    // an error that Save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, to 16 bytes against a name of 4096 letters. The hard limit stays,
    // so the old value can be restored without privileges.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked after the limit and the handler are back, so nothing the
    // checks themselves write is cut short.
    bool written = Json().Save(big, "file.txt");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadFile(mDocs / "file.txt"), previous);
    EXPECT_FALSE(fs::exists(mDocs / "file.txt.tmp"));
    EXPECT_TRUE(Json().Save(big, "file.txt")) << "the next save succeeds";
    EXPECT_EQ(nlohmann::json::parse(ReadFile(mDocs / "file.txt"))["WinsEasy"], 8);
}

TEST_F(JsonHelperTest, LeftoverTemporaryFileDoesNotBlockOrRedirectTheSave)
{
    // The link's target does not exist, so a save that wrote through the link would create
    // "elsewhere".
    fs::create_symlink(mDocs / "elsewhere", mDocs / "file.txt.tmp");
    ASSERT_TRUE(Json().Save(nlohmann::json{{"WinsEasy", 2}}, "file.txt"));
    EXPECT_FALSE(fs::exists(mDocs / "elsewhere"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(mDocs / "file.txt"))["WinsEasy"], 2);
}

TEST_F(JsonHelperTest, NamesOutsideTheDocumentsFolderAreRefused)
{
    EXPECT_FALSE(Json().Save(nlohmann::json{{"a", 1}}, "../escape.txt"));
    EXPECT_FALSE(fs::exists(mDocs.parent_path() / "escape.txt"));
}
} // namespace
