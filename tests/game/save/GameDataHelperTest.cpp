/*
 * Checks how the game's saved progress is read from quillomat.txt, repaired, set aside when
 * damaged and written back. A test plants a file with WriteSave, calls Save() to get the run's
 * data object, and compares that object with what is left in the documents folder. The file is
 * read at the first Save() after a start and not in Load, so text planted after SetUp is still
 * seen, while text planted later needs another StartEngine. The tests on permissions do their run
 * in a child process, and the parent then inspects the folder the two share.
 */
#include "game/save/GameDataHelper.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Compared as a whole object, so an extra or missing counter in a mode fails a test just as a
// wrong number does.
const nlohmann::json ZERO = {{"Wins", 0}, {"Lost", 0}};

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string, so a missing copy shows up as a mismatch.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class GameDataHelperTest : public ::testing::Test
{
  protected:
    void SetUp() override { StartEngine(mDocs); }
    // A fresh engine and fresh modules: what a new run of the game sees.
    void StartEngine(const fs::path& docs)
    {
        // The order matters: the engine must know the documents folder before the two helpers are
        // loaded on top of it, JsonHelper first.
        mEngine.Start({}, docs);
        game::JsonHelper::Load();
        game::GameDataHelper::Load();
    }
    void WriteSave(const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the whole text is on disk
        // before the caller starts an engine or reads it. An existing file is truncated first.
        std::ofstream(mDocs / "quillomat.txt", std::ios::binary) << text;
    }
    // Parsing throws on a missing or malformed file, which fails the calling test.
    nlohmann::json OnDisk() { return nlohmann::json::parse(ReadFile(mDocs / "quillomat.txt")); }
    game::DataObject& Save() { return game::GameDataHelper::Get().GetData(); }

    testsupport::TestEngine mEngine{"quillo-data"};
    // Initialised from mEngine, so it has to stay declared after it.
    fs::path mDocs = mEngine.Docs();
};

TEST_F(GameDataHelperTest, FirstRunHasOnlyCompleteStatsAndWritesNothing)
{
    game::DataObject& data = Save();
    EXPECT_EQ(data.File, "quillomat.txt");
    // All three modes are present in memory although there is no file, so callers can index Stats
    // without checking for a mode first.
    EXPECT_EQ(data.Data, (nlohmann::json{{"Stats", {{"Easy", ZERO}, {"Hard", ZERO}, {"Extreme", ZERO}}}}));
    EXPECT_FALSE(fs::exists(mDocs / "quillomat.txt"));
}

TEST_F(GameDataHelperTest, MissingModesAreFilledInAndCountersKept)
{
    WriteSave(R"({"Stats":{"Easy":{"Wins":4,"Lost":2},"Hard":{"Wins":1,"Lost":9}},"WinsEasy":4})");
    // A reference into the held data, last used before the restart further down.
    nlohmann::json& stats = Save().Data["Stats"];
    EXPECT_EQ(stats["Extreme"], ZERO);
    EXPECT_EQ(stats["Easy"], (nlohmann::json{{"Wins", 4}, {"Lost", 2}}));
    EXPECT_EQ(stats["Hard"], (nlohmann::json{{"Wins", 1}, {"Lost", 9}}));
    EXPECT_EQ(Save().Data["WinsEasy"], 4);

    // A file holding only "Extreme" gets the other two modes as well.
    WriteSave(R"({"Stats":{"Extreme":{"Wins":3,"Lost":1}}})");
    // Without a new start the second text would go unseen, because the data of the first read is
    // kept for the whole run.
    StartEngine(mDocs);
    EXPECT_EQ(Save().Data["Stats"]["Easy"], ZERO);
    EXPECT_EQ(Save().Data["Stats"]["Extreme"]["Wins"], 3);
}

TEST_F(GameDataHelperTest, SameObjectEveryCallAndReadOncePerRun)
{
    game::DataObject& first = Save();
    first.Data["LastRun"] = 40;
    game::DataObject& second = Save();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Data["LastRun"], 40);

    // Changes the file behind the running game: memory holds 40, the disk 99, and the next call
    // must still give 40.
    WriteSave(R"({"LastRun": 99})");
    EXPECT_EQ(Save().Data["LastRun"], 40) << "the file is not read again during the run";
}

TEST_F(GameDataHelperTest, SavedFileHoldsOnlyTouchedKeysAndEmptyRecordAsArray)
{
    game::DataObject& data = Save();
    // An empty object in memory is expected to come out as [] in the file, which is checked below.
    data.Data["Achievements"] = nlohmann::json::object();
    data.Data["CheckRunEnabled"] = true;
    // A careless read through operator[] creates a null member; it must not reach the file.
    EXPECT_TRUE(data.Data["BestTimeExtreme"].is_null());
    data.Save();

    nlohmann::json disk = OnDisk();
    EXPECT_EQ(disk["Achievements"], nlohmann::json::array());
    EXPECT_FALSE(disk.contains("BestTimeExtreme"));
    EXPECT_FALSE(disk.contains("WinsEasy"));
    // The three are Achievements, CheckRunEnabled and Stats. Stats is there without being touched,
    // since the first read fills it in.
    EXPECT_EQ(disk.size(), 3u);
    EXPECT_EQ(disk["Stats"]["Extreme"], ZERO);
}

TEST_F(GameDataHelperTest, EmptyRecordReadsBackFromArrayOrObject)
{
    const nlohmann::json noInvites = nlohmann::json::array();
    const nlohmann::json allZero = {{"Easy", ZERO}, {"Hard", ZERO}, {"Extreme", ZERO}};
    // Each row holds the file's text, the key to look at and the value expected in memory.
    // Achievements must come back as an object and the invites as an array, whichever empty form
    // the file has.
    const struct
    {
        const char* text;
        const char* key;
        nlohmann::json read;
    } cases[] = {
        {R"({"Achievements": []})", "Achievements", nlohmann::json::object()},
        {R"({"Achievements": {}})", "Achievements", nlohmann::json::object()},
        {R"({"Stats": []})", "Stats", allZero},
        {R"({"Stats": {"Easy": [], "Hard": {"Wins": 2, "Lost": 1}}})",
         "Stats",
         {{"Easy", ZERO}, {"Hard", {{"Wins", 2}, {"Lost", 1}}}, {"Extreme", ZERO}}},
        {R"({"FacebookInvites": {}})", "FacebookInvites", noInvites},
        {R"({"FacebookInvites": []})", "FacebookInvites", noInvites},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Clears what an earlier round may have left, so that the check at the end of the loop
        // speaks for this text alone.
        fs::remove(mDocs / "quillomat.txt.damaged");
        WriteSave(c.text);
        StartEngine(mDocs);
        EXPECT_EQ(Save().Data[c.key], c.read);
        EXPECT_FALSE(fs::exists(mDocs / "quillomat.txt.damaged"));
    }
    // Only empty ones: a record or a list of the other kind that holds something is damage.
    for (const char* text :
         {R"({"FacebookInvites": {"1": "2"}})", R"({"Stats": [1]})", R"({"Stats": {"Easy": [0]}})"})
    {
        SCOPED_TRACE(text);
        fs::remove(mDocs / "quillomat.txt.damaged");
        WriteSave(text);
        StartEngine(mDocs);
        // The captured text is dropped; capturing only keeps the expected complaint out of the
        // test output.
        testing::internal::CaptureStderr();
        // Called for its effect: this first access reads the file and moves it aside.
        Save();
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(fs::exists(mDocs / "quillomat.txt.damaged"));
    }
}

TEST_F(GameDataHelperTest, UnwritableFolderKeepsMemory)
{
    // With a regular file in the middle of the path, the folder below it can neither exist nor be
    // created, whatever the user's rights.
    std::ofstream(mDocs / "plain") << "x";
    StartEngine(mDocs / "plain" / "docs");
    Save().Data["WinsHard"] = 5;
    Save().Save();
    EXPECT_EQ(Save().Data["WinsHard"], 5);
    // The failed save stays silent for the player: no alert is raised and the value set above
    // remains usable.
    EXPECT_EQ(mEngine->GetAlerts().Count(), 0u);
}

TEST_F(GameDataHelperTest, UnreadableFileIsKeptAsideAndTheGameStartsFromEmptyData)
{
    // Cut off in the middle of a key, as an interrupted write might leave it.
    const std::string damaged = R"({"Stats":{"Easy":{"Wins":12,"Lo)";
    WriteSave(damaged);
    EXPECT_EQ(Save().Data, (nlohmann::json{{"Stats", {{"Easy", ZERO}, {"Hard", ZERO}, {"Extreme", ZERO}}}}));
    EXPECT_EQ(ReadFile(mDocs / "quillomat.txt.damaged"), damaged);

    Save().Data["WinsEasy"] = 1;
    Save().Save();
    EXPECT_EQ(OnDisk()["WinsEasy"], 1);
    EXPECT_EQ(ReadFile(mDocs / "quillomat.txt.damaged"), damaged) << "the save leaves the copy alone";

    // A second damaged file in a later run gets its own copy.
    WriteSave("garbage");
    // This run finds the first copy still in place, so \"garbage\" must go to the name ending in
    // -2 and leave the older copy as it was.
    StartEngine(mDocs);
    Save();
    EXPECT_EQ(ReadFile(mDocs / "quillomat.txt.damaged"), damaged);
    EXPECT_EQ(ReadFile(mDocs / "quillomat.txt.damaged-2"), "garbage");
}

TEST_F(GameDataHelperTest, WrongTypedKeysTakeTheirDefaultsAndTheFileIsKeptAside)
{
    // Four top-level keys and two entries in Stats have the wrong type. LastRun, PlayerName and
    // the unknown key Extra are sound and must survive.
    const std::string original =
        R"({"WinsEasy":"3","EnableMusic":"no","Achievements":[1],"FacebookInvites":[12],
        "Stats":{"Easy":{"Wins":"x","Lost":2},"Hard":7},"LastRun":100,"PlayerName":"Quill","Extra":{"kept":1}})";
    WriteSave(original);
    nlohmann::json& data = Save().Data;

    // A top-level key of the wrong type is removed, not replaced by a value, so contains() is
    // false for it.
    for (const char* key : {"WinsEasy", "EnableMusic", "Achievements", "FacebookInvites"})
        EXPECT_FALSE(data.contains(key)) << key;
    // Stats is repaired at the smallest level possible: \"x\" becomes 0 while Lost keeps its 2,
    // but Hard, being the number 7, is replaced as a whole.
    EXPECT_EQ(data["Stats"]["Easy"], (nlohmann::json{{"Wins", 0}, {"Lost", 2}}));
    EXPECT_EQ(data["Stats"]["Hard"], ZERO);
    EXPECT_EQ(data["LastRun"], 100);
    EXPECT_EQ(data["PlayerName"], "Quill");
    EXPECT_EQ(data["Extra"], (nlohmann::json{{"kept", 1}}));
    EXPECT_EQ(ReadFile(mDocs / "quillomat.txt.damaged"), original);
}

TEST_F(GameDataHelperTest, WellFormedFileIsNotPutAside)
{
    WriteSave(R"({"Stats":{"Easy":{"Wins":1,"Lost":0}},"BestTimeEasy":23444.5,"FacebookInvites":["12","34"],
        "Achievements":{"SocialKing":true},"ContinousPlaying":3,"ExtremeModeTut":true})");
    EXPECT_EQ(Save().Data["BestTimeEasy"], 23444.5);
    EXPECT_EQ(Save().Data["FacebookInvites"].size(), 2u);
    EXPECT_FALSE(fs::exists(mDocs / "quillomat.txt.damaged"));
}
TEST_F(GameDataHelperTest, WhatIsNotAReadableRegularFileIsMovedAsideAndTheGameSavesAgain)
{
    const fs::path save = mDocs / "quillomat.txt";
    using Plant = void (*)(const fs::path&);
    // The lambdas capture nothing and so convert to the plain function pointer type. Opening the
    // FIFO to read would block without a writer, and the two devices never reach an end, so a load
    // that read them would hang or grow.
    const std::pair<const char*, Plant> cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to /dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }},
    };
    for (const auto& [what, plant] : cases)
    {
        SCOPED_TRACE(what);
        // Removes the regular file saved by the round before, which would make the next plant
        // fail. remove_all also handles folders, and it deletes a link without touching its
        // target.
        fs::remove_all(save);
        fs::remove_all(mDocs / "quillomat.txt.damaged");
        plant(save);
        // symlink_status looks at the link itself. Plain status would follow it and report the
        // device.
        const auto before = fs::symlink_status(save).type();
        ::testing::internal::CaptureStderr();
        StartEngine(mDocs);
        EXPECT_EQ(Save().Data,
                  (nlohmann::json{{"Stats", {{"Easy", ZERO}, {"Hard", ZERO}, {"Extreme", ZERO}}}}));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(
            said.find(
                "quillomat.txt is not a regular file; starting from defaults (the damaged file is kept as "
                "quillomat.txt.damaged)"),
            std::string::npos)
            << said;
        EXPECT_FALSE(Save().ReadOnly);
        // Kept as it was, under its new name; nothing was read through it or copied.
        EXPECT_EQ(fs::symlink_status(mDocs / "quillomat.txt.damaged").type(), before);
        Save().Data["WinsEasy"] = 1;
        Save().Save();
        EXPECT_EQ(OnDisk()["WinsEasy"], 1) << "the game saves again";
    }
}

TEST_F(GameDataHelperTest, AFileThisUserCannotReadIsKeptAsideWhole)
{
    const std::string wins = R"({"WinsEasy":40})";
    WriteSave(wins);
    fs::permissions(mDocs / "quillomat.txt", fs::perms::none);
    // Root reads any file: the run that cannot read it is a child that gives up root.
    fs::permissions(mDocs, fs::perms::all);
    // The child's changes in memory are lost, but its changes to the folder remain for the checks
    // below. Exit code 3 means that root could not be given up, 4 that the data was not empty or
    // was read-only, and 0 that the run went as expected.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0)
                std::_Exit(3);
            StartEngine(mDocs);
            const bool empty = !Save().Data.contains("WinsEasy") && !Save().ReadOnly;
            Save().Data["WinsEasy"] = 1;
            Save().Save();
            std::_Exit(empty ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    // The moved file is expected to be the same one, still without permissions, so it must be made
    // readable before its content can be compared.
    fs::permissions(mDocs / "quillomat.txt.damaged", fs::perms::owner_read);
    EXPECT_EQ(ReadFile(mDocs / "quillomat.txt.damaged"), wins);
    EXPECT_EQ(OnDisk()["WinsEasy"], 1);
}

TEST_F(GameDataHelperTest, ADamagedFileThatCannotBeMovedAsideIsNeverReplaced)
{
    // A folder that takes no new names: root ignores permissions, so the run is a child
    // that gives up root.
    WriteSave("garbage");
    // Without write permission on the folder, the file can be neither renamed nor joined by a copy
    // or a temporary file.
    fs::permissions(mDocs, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                               fs::perms::others_exec);
    // The child still tries to save after seeing ReadOnly. Its exit code reports only the flag;
    // that the save changed nothing is checked by the parent through the file's content.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0)
                std::_Exit(3);
            StartEngine(mDocs);
            const bool readOnly = Save().ReadOnly;
            Save().Data["WinsEasy"] = 1;
            Save().Save();
            std::_Exit(readOnly ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
    fs::permissions(mDocs, fs::perms::all);
    EXPECT_EQ(ReadFile(mDocs / "quillomat.txt"), "garbage");
}

TEST_F(GameDataHelperTest, ASparseGiantIsMovedAsideWithoutCopying)
{
    const fs::path save = mDocs / "quillomat.txt";
    {
        std::ofstream out(save);
    }
    fs::resize_file(save, 1ull << 30); // 1 GiB, a few blocks on disk
    struct stat before = {};
    // The inode is taken before the first read. A rename keeps it, whereas a copy would get
    // another.
    ASSERT_EQ(::stat(save.c_str(), &before), 0);
    EXPECT_FALSE(Save().Data.contains("WinsEasy"));
    struct stat aside = {};
    ASSERT_EQ(::stat((mDocs / "quillomat.txt.damaged").c_str(), &aside), 0);
    EXPECT_EQ(aside.st_ino, before.st_ino) << "renamed, not copied";
    EXPECT_FALSE(fs::exists(save));
}

TEST_F(GameDataHelperTest, BestTimesNoMatchCanGiveAreNone)
{
    // The kept times are above 0 and at most 120000: 120000 itself stays, 120000.5 and 0 do not.
    const std::pair<const char*, bool> cases[] = {
        {"-1e308", false}, {"-2147483648", false}, {"-1", false},     {"0", false},     {"120000.5", false},
        {"1e308", false},  {"0.01", true},         {"23444.5", true}, {"120000", true},
    };
    for (const auto& [time, kept] : cases)
    {
        SCOPED_TRACE(time);
        WriteSave(std::string(R"({"WinsEasy":3,"BestTimeEasy":)") + time + "}");
        fs::remove(mDocs / "quillomat.txt.damaged");
        StartEngine(mDocs);
        EXPECT_EQ(Save().Data.contains("BestTimeEasy"), kept);
        EXPECT_EQ(Save().Data["WinsEasy"], 3) << "the rest of the save stays";
        // Unlike a count, which is clamped, a time out of range is dropped and counts as damage,
        // so the original file is put aside.
        EXPECT_EQ(fs::exists(mDocs / "quillomat.txt.damaged"), !kept);
    }
}

TEST_F(GameDataHelperTest, AFileOverTheSizeCapIsDamaged)
{
    // The padding alone is as long as the cap, so the text around it takes the file over. The JSON
    // is otherwise valid, which leaves size as the reason for refusal.
    const std::string huge =
        R"({"WinsEasy":3,"Pad":")" + std::string(game::JsonHelper::MAX_BYTES, ' ') + "\"}";
    WriteSave(huge);
    EXPECT_FALSE(Save().Data.contains("WinsEasy"));
    EXPECT_FALSE(Save().ReadOnly);
    EXPECT_EQ(fs::file_size(mDocs / "quillomat.txt.damaged"), huge.size());
}

TEST_F(GameDataHelperTest, CountsAreWholeNumbersClampedIntoRange)
{
    constexpr int MAX = game::GameDataHelper::MAX_COUNT;
    // A count as the file may hold it, and what it reads as (none: of the wrong type).
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"7", 7},
        {"3.0", 3},
        {"3e0", 3},
        {"3E+0", 3},
        {"300e-2", 3},
        {"-0.0", 0},
        {"2147483647", MAX},
        {"3000000000", MAX},
        {"1e12", MAX},
        {"99999999999999", MAX},
        {"18446744073709551615", MAX},
        {"1e18", MAX},
        {"1e308", MAX},
        {"-4", 0},
        {"-1e12", 0},
        {"3.5", std::nullopt},
        {"0.1", std::nullopt},
        {"1e-3", std::nullopt},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& [text, count] : cases)
    {
        SCOPED_TRACE(text);
        fs::remove(mDocs / "quillomat.txt.damaged");
        const std::string value = text;
        // The same text goes into three top-level counts and one nested in Stats, since a bad
        // value is treated differently in the two places.
        WriteSave(R"({"WinsEasy":)" + value + R"(,"LastRun":)" + value + R"(,"ContinousPlaying":)" + value +
                  R"(,"Stats":{"Hard":{"Wins":)" + value + "}}}");
        StartEngine(mDocs);
        testing::internal::CaptureStderr();
        const nlohmann::json& data = Save().Data;
        testing::internal::GetCapturedStderr();
        for (const char* key : {"WinsEasy", "LastRun", "ContinousPlaying"})
        {
            ASSERT_EQ(data.contains(key), count.has_value()) << key;
            // The reference is const, and indexing a missing key through it is not allowed, so the
            // values are looked at only where the key is expected.
            if (count)
            {
                // Needed beside the comparison below, because the library treats 3.0 and 3 as
                // equal: \"3.0\" must have become an integer and not merely compare like one.
                EXPECT_TRUE(data[key].is_number_integer()) << key << " is written back as an integer";
                EXPECT_EQ(data[key], *count) << key;
            }
        }
        // A nested count of the wrong type becomes 0 instead of vanishing, so \"3.5\" gives 0 here
        // while WinsEasy is absent.
        EXPECT_EQ(data["Stats"]["Hard"]["Wins"], count.value_or(0));
        EXPECT_EQ(fs::exists(mDocs / "quillomat.txt.damaged"), !count.has_value())
            << "only a value of the wrong type is damage";
        // CountOf follows the same rules but cannot report a wrong type, so \"3.5\" gives 0, just
        // as \"-4\" does.
        EXPECT_EQ(game::GameDataHelper::CountOf(nlohmann::json::parse(text)), count.value_or(0));
    }
    WriteSave(R"({"BestTimeEasy":23444.5})");
    StartEngine(mDocs);
    EXPECT_EQ(Save().Data["BestTimeEasy"], 23444.5) << "a best time may carry a fraction";

    using game::GameDataHelper;
    // Counting up stops at the maximum, so a full counter cannot overflow into a negative number.
    EXPECT_EQ(GameDataHelper::Increased(GameDataHelper::MAX_COUNT), GameDataHelper::MAX_COUNT);
    EXPECT_EQ(GameDataHelper::Increased(41), 42);
    EXPECT_EQ(GameDataHelper::CountOf(nlohmann::json(7.5)), 0);
    EXPECT_EQ(GameDataHelper::CountOf(nlohmann::json(-7)), 0);
    EXPECT_EQ(GameDataHelper::CountOf(nlohmann::json::array()), 0);
}
} // namespace
