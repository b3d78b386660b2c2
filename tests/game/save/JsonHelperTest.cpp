/*
 * Checks the JSON layer beneath the save data: how a file is decoded and limited, how a damaged
 * one is moved aside, and how a save replaces the old file. The tests work on real files in the
 * fixture's documents folder, planting one with WriteFile, running Load or Save on it, and then
 * checking both the result and what the folder holds. Loading and saving share the same limits on
 * bytes, nesting and number of values, so several tests try both sides of a limit in both
 * directions.
 */
#include "game/save/JsonHelper.h"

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
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces any earlier content, and the stream is closed by the end of the statement, so a Load
// right after it sees the full text.
void WriteFile(const fs::path& file, const std::string& text)
{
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
    // Points the engine at a folder without calling JsonHelper::Load, which SetUp does separately.
    void StartEngine(const fs::path& docs) { mEngine.Start({}, docs); }
    game::JsonHelper& Json() { return game::JsonHelper::Get(); }

    testsupport::TestEngine mEngine{"quillo-json"};
    // Taken from mEngine, which must therefore be declared first.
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
    // Asserted, because every check that follows needs the file to exist.
    ASSERT_TRUE(Json().Save(data, "file.txt"));

    nlohmann::json onDisk = nlohmann::json::parse(ReadFile(mDocs / "file.txt"));
    EXPECT_EQ(onDisk["Achievements"], nlohmann::json::array()) << "an empty map is written as []";
    EXPECT_FALSE(onDisk.contains("BestTimeExtreme")) << "a null member is left out, not written as null";
    // The temporary file must be gone after a successful save.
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
    // The byte 0xFF cannot occur in UTF-8, and the library's default way of writing text throws on
    // it. The check below asks only for a string, not for a particular replacement.
    ASSERT_TRUE(Json().Save(nlohmann::json{{"PlayerName", "Qu\xffill"}}, "file.txt"));
    EXPECT_TRUE(Json().Load("file.txt").Data["PlayerName"].is_string());
}

TEST_F(JsonHelperTest, EmptyTopLevelStaysAnObject)
{
    ASSERT_TRUE(Json().Save(nlohmann::json::object(), "file.txt"));
    // The rule that writes empty maps as [] stops short of the outermost one, because a file whose
    // top level is an array is refused as damaged.
    EXPECT_EQ(ReadFile(mDocs / "file.txt"), "{}");
}

TEST_F(JsonHelperTest, MissingFileGivesEmptyObjectAndWritesNothing)
{
    game::DataObject loaded = Json().Load("absent.txt");
    EXPECT_EQ(loaded.Data, nlohmann::json::object());
    // A missing file is not damage: neither a copy set aside nor a new empty file may appear.
    EXPECT_TRUE(fs::is_empty(mDocs));
}

TEST_F(JsonHelperTest, DataObjectSaveWritesItsFile)
{
    // The file does not exist yet, but the object remembers its name, so saving it creates the
    // file.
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

TEST_F(JsonHelperTest, DamagedFilesAreMovedAsideWithoutReplacingEarlierOnes)
{
    // Text that is valid JSON but not an object, such as [1, 2], is damage just like an empty or
    // broken file.
    const std::string cases[] = {"", "{\"Stats\": {\"Easy\"", "[1, 2]", "\"text\"", "not json"};
    int n = 0;
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        WriteFile(mDocs / "file.txt", text);
        game::DataObject loaded = Json().Load("file.txt");
        EXPECT_EQ(loaded.Data, nlohmann::json::object());
        ++n;
        // The first copy has no number and the second ends in -2, so there is never a -1.
        fs::path copy =
            mDocs / (n == 1 ? std::string("file.txt.damaged") : "file.txt.damaged-" + std::to_string(n));
        ASSERT_TRUE(fs::exists(copy));
        EXPECT_EQ(ReadFile(copy), text);
    }
    EXPECT_EQ(ReadFile(mDocs / "file.txt.damaged-2"), "{\"Stats\": {\"Easy\"");
}

TEST_F(JsonHelperTest, ADamagedFileStillGivesWayWhenEveryAsideNameIsTaken)
{
    // A thousand starts on a file that was damaged each time have taken the names up to -999.
    WriteFile(mDocs / "file.txt.damaged", "copy 1");
    // Together with the unnumbered copy this takes 999 names and leaves -1000 as the next one.
    for (int n = 2; n < 1000; ++n)
        WriteFile(mDocs / ("file.txt.damaged-" + std::to_string(n)), "copy " + std::to_string(n));
    // The first round takes the name -1000 and each later one replaces it: after start 1001 that
    // copy holds 1001 and no longer 1000. The copies before it must stay untouched.
    for (int start = 1000; start <= 1005; ++start)
    {
        // The closing brace is left out on purpose, which makes the file damaged in every round.
        WriteFile(mDocs / "file.txt", "{\"WinsEasy\": " + std::to_string(start));
        testing::internal::CaptureStderr();
        game::DataObject loaded = Json().Load("file.txt");
        testing::internal::GetCapturedStderr();
        ASSERT_FALSE(loaded.ReadOnly) << start;
        loaded.Data["WinsEasy"] = start;
        loaded.Save();
        // The saved text has no space after the colon, so it cannot be mistaken for the planted
        // one.
        ASSERT_EQ(ReadFile(mDocs / "file.txt"), "{\"WinsEasy\":" + std::to_string(start) + "}") << start;
        EXPECT_EQ(ReadFile(mDocs / "file.txt.damaged-1000"), "{\"WinsEasy\": " + std::to_string(start));
    }
    EXPECT_EQ(ReadFile(mDocs / "file.txt.damaged"), "copy 1");
    EXPECT_EQ(ReadFile(mDocs / "file.txt.damaged-999"), "copy 999");
}

TEST_F(JsonHelperTest, FailedWriteLeavesThePreviousFileWhole)
{
    const std::string previous = "{\"WinsEasy\":7,\"BestTimeEasy\":23450}";
    WriteFile(mDocs / "file.txt", previous);

    // A file-size limit makes the temporary file's write stop short, as a full disk would.
    nlohmann::json big = {{"PlayerName", std::string(4096, 'q')}, {"WinsEasy", 8}};
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with an error that Save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights. The text
    // has over 4096 bytes and cannot fit into 16.
    small.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const engine::Status written = Json().Save(big, "file.txt");
    // Put back before any check runs, since the limit applies to every file the process writes, a
    // test report included.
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
    // The link points to a name that does not exist. Opening the temporary file through it would
    // create \"elsewhere\", so the link itself has to give way.
    fs::create_symlink(mDocs / "elsewhere", mDocs / "file.txt.tmp");
    ASSERT_TRUE(Json().Save(nlohmann::json{{"WinsEasy", 2}}, "file.txt"));
    EXPECT_FALSE(fs::exists(mDocs / "elsewhere"));
    EXPECT_EQ(nlohmann::json::parse(ReadFile(mDocs / "file.txt"))["WinsEasy"], 2);
}

TEST_F(JsonHelperTest, AFolderAtTheTemporaryNameDoesNotStopEverySave)
{
    // The folder is not empty, so a simple remove would fail and a file cannot be opened for
    // writing in its place.
    fs::create_directories(mDocs / "quillomat.txt.tmp" / "inside");
    for (int wins = 1; wins <= 3; ++wins)
    {
        ASSERT_TRUE(Json().Save(nlohmann::json{{"WinsEasy", wins}}, "quillomat.txt"));
        EXPECT_EQ(nlohmann::json::parse(ReadFile(mDocs / "quillomat.txt"))["WinsEasy"], wins);
    }
    // The folder was moved aside with its content, not deleted, and the later saves found the
    // temporary name free.
    EXPECT_TRUE(fs::is_directory(mDocs / "quillomat.txt.tmp.damaged" / "inside"));
    EXPECT_FALSE(fs::exists(mDocs / "quillomat.txt.tmp"));
}

TEST_F(JsonHelperTest, NothingLargerThanTheCapIsWritten)
{
    const std::string before = R"({"WinsEasy":1})";
    WriteFile(mDocs / "file.txt", before);
    const nlohmann::json big = {{"Pad", std::string(game::JsonHelper::MAX_BYTES, 'x')}};
    EXPECT_FALSE(Json().Save(big, "file.txt")) << "the next load would refuse it";
    EXPECT_EQ(ReadFile(mDocs / "file.txt"), before);
}

TEST_F(JsonHelperTest, NamesOutsideTheDocumentsFolderAreRefused)
{
    // The name climbs out of the documents folder, so the save must fail before anything is
    // created there.
    EXPECT_FALSE(Json().Save(nlohmann::json{{"a", 1}}, "../escape.txt"));
    EXPECT_FALSE(fs::exists(mDocs.parent_path() / "escape.txt"));
}
// Builds exactly `depth` objects inside each other: depth 3 gives {\"k\":{\"k\":{\"k\":1}}}. The
// depth must be at least 1, because depth - 1 is turned into an unsigned count of closing braces.
std::string Nested(int depth, const std::string& inner = "1")
{
    std::string text;
    for (int i = 1; i < depth; ++i)
        text += "{\"k\":";
    text = "{\"k\":" + text + inner + std::string(static_cast<size_t>(depth - 1), '}') + "}";
    return text;
}

TEST_F(JsonHelperTest, NestingBeyondTheLimitIsDamageOnLoadAndRefusedOnSave)
{
    // At the limit the file decodes; one level more, or the tens of thousands of levels that
    // used to overflow the stack, is a damaged file.
    EXPECT_TRUE(game::JsonHelper::Decode(Nested(game::JsonHelper::MAX_DEPTH)).is_object());
    for (int depth : {game::JsonHelper::MAX_DEPTH + 1, 40000})
    {
        SCOPED_TRACE(depth);
        const std::string text = Nested(depth);
        WriteFile(mDocs / "deep.txt", text);
        EXPECT_EQ(Json().Load("deep.txt").Data, nlohmann::json::object());
        // The depth of 40000 comes second in the loop, so its copy gets the numbered name.
        EXPECT_EQ(ReadFile(mDocs / (std::string("deep.txt.damaged") + (depth == 40000 ? "-2" : ""))), text);
    }
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(game::JsonHelper::Decode("{\"k\":\"" + std::string(1000, '[') + "\"}").is_object());

    // Data made deeper in memory is not written (the old file stays).
    nlohmann::json deep = 1;
    // The loop runs MAX_DEPTH + 1 times and so ends one level too deep. Taking deep[\"k\"] below
    // removes the outer level and lands exactly on the limit, which must be accepted.
    for (int i = 0; i <= game::JsonHelper::MAX_DEPTH; ++i)
        deep = nlohmann::json{{"k", deep}};
    WriteFile(mDocs / "file.txt", "{}");
    EXPECT_FALSE(Json().Save(deep, "file.txt"));
    EXPECT_EQ(ReadFile(mDocs / "file.txt"), "{}");
    EXPECT_TRUE(Json().Save(deep["k"], "file.txt"));
}

// `count` copies of `value` in an array under "a", the whole file under the size cap.
std::string Repeated(const std::string& value, size_t count)
{
    std::string text = "{\"a\":[";
    // One byte per copy for the comma and 8 for the text around the list. Three copies of \"1\"
    // reserve 14 bytes for the 12 of {\"a\":[1,1,1]}.
    text.reserve(count * (value.size() + 1) + 8);
    for (size_t i = 0; i < count; ++i)
        text += (i ? "," : "") + value;
    return text + "]}";
}

TEST_F(JsonHelperTest, MoreValuesThanTheBudgetAreDamageWhateverTheirSize)
{
    // Each text below stays under the byte cap, so only the number of values can get it refused.
    // In the last one every copy is an array holding two more, so half the budget in copies makes
    // about one and a half times the budget in values.
    constexpr size_t BUDGET = engine::RecordFile::MAX_ELEMENTS;
    // Each of these costs tens of bytes decoded for its two or three bytes of text: a file
    // under the size cap made of them once took 259 MB to read.
    const std::pair<const char*, std::string> overBudget[] = {
        {"empty arrays, 4 MB", Repeated("[]", (game::JsonHelper::MAX_BYTES - 16) / 3)},
        {"empty objects", Repeated("{}", BUDGET)},
        {"numbers", Repeated("1", BUDGET + 1)},
        {"nested arrays", Repeated("[[],[]]", BUDGET / 2)},
    };
    int n = 0;
    for (const auto& [what, text] : overBudget)
    {
        SCOPED_TRACE(what);
        ASSERT_LE(text.size(), game::JsonHelper::MAX_BYTES);
        EXPECT_TRUE(game::JsonHelper::Decode(text).is_discarded());
        WriteFile(mDocs / "file.txt", text);
        testing::internal::CaptureStderr();
        const game::DataObject loaded = Json().Load("file.txt");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(loaded.Data, nlohmann::json::object());
        // The message must speak of values, which shows that the count was the reason and not the
        // size.
        EXPECT_NE(said.find("values"), std::string::npos) << said;
        ++n;
        EXPECT_EQ(
            fs::file_size(mDocs / ("file.txt.damaged" + (n == 1 ? std::string() : "-" + std::to_string(n)))),
            text.size())
            << "kept whole";
    }
    // Within the budget a record reads, and separators inside strings are text.
    EXPECT_EQ(game::JsonHelper::Decode(Repeated("1", BUDGET - 1))["a"].size(), BUDGET - 1);
    EXPECT_TRUE(game::JsonHelper::Decode("{\"a\":\"" + std::string(2 * BUDGET, ',') + "\"}").is_object());

    // Nothing is written that the next run would refuse.
    WriteFile(mDocs / "file.txt", "{}");
    EXPECT_FALSE(Json().Save(nlohmann::json{{"a", std::vector<int>(BUDGET + 1, 1)}}, "file.txt"));
    EXPECT_EQ(ReadFile(mDocs / "file.txt"), "{}");
    EXPECT_TRUE(Json().Save(nlohmann::json{{"a", std::vector<int>(BUDGET - 1, 1)}}, "file.txt"));
    // Starts with a backslash and a quote, which are escaped in the file. A count that took the
    // escaped quote for the end of the string would go on to count the commas as separators and
    // refuse the file.
    const std::string text = "\\\"" + std::string(2 * BUDGET, ',') + "[{\"";
    ASSERT_TRUE(Json().Save(nlohmann::json{{"PlayerName", text}}, "file.txt"));
    EXPECT_EQ(Json().Load("file.txt").Data["PlayerName"], text);
}

TEST_F(JsonHelperTest, BadCharactersInStringsDecodeAsReplacementKeepingTheFile)
{
    const std::string FFFD = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"Qu\xFFill", "Qu" + FFFD + "ill"},
        {"\xC0\xAF", FFFD + FFFD},              // overlong
        {"\xED\xA0\x80", FFFD + FFFD + FFFD},   // an encoded surrogate
        {"end\xE2\x82", "end" + FFFD + FFFD},   // cut short at the end of the string
        {"\\ud800", FFFD},                      // lone high surrogate
        {"\\udc00x", FFFD + "x"},               // lone low surrogate
        {"\\ud800\\u0041", FFFD + "A"},         // high surrogate not followed by a low one
        {"\\ud83d\\ude00", "\xF0\x9F\x98\x80"}, // a real pair stays
        {"\\\\ud800", "\\ud800"},               // an escaped backslash, then plain text
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& [inFile, decoded] : cases)
    {
        SCOPED_TRACE(inFile);
        // WinsEasy follows the string, so reading it correctly proves that the repair did not
        // swallow the closing quote, even after a sequence cut short.
        WriteFile(mDocs / "file.txt", "{\"PlayerName\":\"" + inFile + "\",\"WinsEasy\":4}");
        const game::DataObject loaded = Json().Load("file.txt");
        EXPECT_EQ(loaded.Data.value("PlayerName", ""), decoded);
        EXPECT_EQ(loaded.Data.value("WinsEasy", 0), 4);
    }
    EXPECT_FALSE(fs::exists(mDocs / "file.txt.damaged"));
    // Outside a string a bad byte is still no JSON.
    EXPECT_TRUE(game::JsonHelper::Decode("{\"a\":1\xFF}").is_discarded());
}
} // namespace
