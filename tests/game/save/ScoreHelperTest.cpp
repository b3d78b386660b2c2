/*
 * Checks win counts and best times per mode, both in memory and in the saved file. The score
 * helper works on the JSON object owned by GameDataHelper, so the fixture loads the JSON helper,
 * the game data and the scores in that order. Data() exposes that shared object so tests can plant
 * values in it, and OnDisk() shows what was really written to quillomat.txt.
 */
#include "game/save/ScoreHelper.h"

#include "game/core/Constants.h"
#include "game/save/GameDataHelper.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace
{
using game::DIFFICULTY_EASY;
using game::DIFFICULTY_EXTREME;
using game::DIFFICULTY_HARD;
using game::DIFFICULTY_NORMAL;
using BestTime = game::ScoreHelper::BestTime;

class ScoreHelperTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mEngine.Start();
        game::JsonHelper::Load();
        game::GameDataHelper::Load();
        game::ScoreHelper::Load();
    }
    game::ScoreHelper& Score() { return game::ScoreHelper::Get(); }
    nlohmann::json& Data() { return game::GameDataHelper::Get().GetData().Data; }
    // Parsing throws when the file is missing, so call this only after something has saved.
    nlohmann::json OnDisk()
    {
        std::ifstream in(mDocs / "quillomat.txt");
        return nlohmann::json::parse(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    testsupport::TestEngine mEngine{"quillo-score"};
    fs::path mDocs = mEngine.Docs();
};

TEST_F(ScoreHelperTest, NoWinsReadsZeroAndFillsTheCountersInMemory)
{
    EXPECT_EQ(Score().GetWins(), 0);
    // Indexing a missing key would yield null, which differs from 0, so this proves that GetWins
    // created the counters.
    for (const char* key : {"WinsEasy", "WinsHard", "WinsExtreme"})
        EXPECT_EQ(Data()[key], 0) << key;
    EXPECT_FALSE(fs::exists(mDocs / "quillomat.txt"));
}

TEST_F(ScoreHelperTest, WinsAreCountedPerModeSavedAndSummed)
{
    Score().AddWinEasy();
    Score().AddWinHard();
    Score().AddWinHard();
    Score().AddWinExtreme();
    EXPECT_EQ(Score().GetWinsEasy(), 1);
    EXPECT_EQ(Score().GetWinsHard(), 2);
    EXPECT_EQ(Score().GetWinsExtreme(), 1);
    EXPECT_EQ(Score().GetWins(), 4);
    nlohmann::json disk = OnDisk();
    EXPECT_EQ(disk["WinsHard"], 2);
    EXPECT_EQ(disk["Stats"]["Hard"]["Wins"], 0) << "the Stats counters are not this module's";
}

TEST_F(ScoreHelperTest, FirstWinOfAModeIsAlwaysABestTime)
{
    // BestTime holds either a text or a number of seconds; a mode without a record reads as the
    // text.
    EXPECT_EQ(Score().GetBestTimeHard(), BestTime(std::string("N/A")));
    EXPECT_TRUE(Score().IsBestTime(119999, DIFFICULTY_HARD));
    EXPECT_TRUE(Score().SaveBestTime(119999, DIFFICULTY_HARD));
    EXPECT_EQ(OnDisk()["BestTimeHard"], 119999);
    EXPECT_FALSE(OnDisk().contains("BestTimeEasy"));
}

TEST_F(ScoreHelperTest, NewBestIsJudgedInHundredthsAndStoredUnrounded)
{
    // DIFFICULTY_NORMAL is stored under the "Easy" keys.
    ASSERT_TRUE(Score().SaveBestTime(23450, DIFFICULTY_NORMAL));

    EXPECT_FALSE(Score().IsBestTime(23449, DIFFICULTY_NORMAL))
        << "23.449 s reads back as the record, 23.45 s";
    EXPECT_FALSE(Score().SaveBestTime(23449, DIFFICULTY_NORMAL));
    EXPECT_FALSE(Score().SaveBestTime(23450, DIFFICULTY_NORMAL));
    EXPECT_FALSE(Score().SaveBestTime(30000, DIFFICULTY_NORMAL));
    EXPECT_EQ(Data()["BestTimeEasy"], 23450);

    // 23444 ms rounds to 23.44 s, below the record of 23.45 s. Later 23434.5 ms rounds to 23.43 s
    // and beats 23.44 s in turn.
    EXPECT_TRUE(Score().SaveBestTime(23444, DIFFICULTY_NORMAL));
    EXPECT_EQ(OnDisk()["BestTimeEasy"], 23444);
    EXPECT_TRUE(OnDisk()["BestTimeEasy"].is_number_integer()) << "23444, not 23444.0";
    EXPECT_EQ(Score().GetBestTimeEasy(), BestTime(23.44));

    EXPECT_TRUE(Score().SaveBestTime(23434.5, DIFFICULTY_NORMAL));
    EXPECT_EQ(OnDisk()["BestTimeEasy"], 23434.5);
}

TEST_F(ScoreHelperTest, BestTimeReadsBackInRoundedSeconds)
{
    // Halves round up: 29995 ms is 29.995 s and reads as 30, and 5 ms reads as 0.01, while 1 ms
    // reads as 0.
    const struct
    {
        double ms;
        double seconds;
    } cases[] = {{30000, 30},      {29995, 30}, {23500, 23.5}, {23450, 23.45},
                 {23444.9, 23.44}, {1, 0},      {5, 0.01}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ms);
        Data()["BestTimeExtreme"] = c.ms;
        EXPECT_EQ(Score().GetBestTimeExtreme(), BestTime(c.seconds));
    }
}

TEST_F(ScoreHelperTest, ModesKeepSeparateRecords)
{
    // The times grow from call to call, so a record shared between modes would refuse the second
    // and third save.
    EXPECT_TRUE(Score().SaveBestTime(40000, DIFFICULTY_EXTREME));
    EXPECT_TRUE(Score().SaveBestTime(50000, DIFFICULTY_HARD));
    EXPECT_TRUE(Score().SaveBestTime(60000, DIFFICULTY_NORMAL));
    EXPECT_EQ(Score().GetBestTimeExtreme(), BestTime(40.0));
    EXPECT_EQ(Score().GetBestTimeHard(), BestTime(50.0));
    EXPECT_EQ(Score().GetBestTimeEasy(), BestTime(60.0));
}

TEST_F(ScoreHelperTest, DifficultiesOutsideTheThreeModesRecordNothing)
{
    // A copy, not a reference, so the comparison below notices any key the calls might add.
    nlohmann::json before = Data();
    // 1000 ms would count as a first best in a real mode, so only the difficulty can be the reason
    // for refusal.
    for (int number : {1, 0, 5, -1})
    {
        SCOPED_TRACE(number);
        const auto difficulty = static_cast<game::Difficulty>(number);
        EXPECT_FALSE(Score().SaveBestTime(1000, difficulty));
        EXPECT_FALSE(Score().IsBestTime(1000, difficulty));
    }
    EXPECT_EQ(Data(), before);
    EXPECT_FALSE(fs::exists(mDocs / "quillomat.txt"));
}
TEST_F(ScoreHelperTest, WinsStopAtTheLargestCountAndTheirSumToo)
{
    // With all three at the limit, one more win tests the single counter and GetWins tests the
    // sum, which would be three times the limit.
    for (const char* key : {"WinsEasy", "WinsHard", "WinsExtreme"})
        Data()[key] = game::GameDataHelper::MAX_COUNT;
    Score().AddWinHard();
    EXPECT_EQ(Score().GetWinsHard(), game::GameDataHelper::MAX_COUNT);
    EXPECT_EQ(OnDisk()["WinsHard"], game::GameDataHelper::MAX_COUNT);
    EXPECT_EQ(Score().GetWins(), game::GameDataHelper::MAX_COUNT) << "never the negative wrap-around";
}
} // namespace
