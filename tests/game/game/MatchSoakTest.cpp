// Many whole matches of the computer's rules playing both seats, on the board model, with
// every invariant checked after each move and the result recorded in the save file after
// each match. The suite plays a short run; QUILLO_SOAK_MATCHES=N plays N per difficulty
// (scripts/fuzz.sh runs a long one).
#include "BoardTestSupport.h"

#include "game/save/GameDataHelper.h"
#include "game/save/JsonHelper.h"
#include "game/save/ScoreHelper.h"

#include "engine/platform/SafeFile.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace
{
using namespace boardtest;

#if defined(__SANITIZE_ADDRESS__)
#define QUILLO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLO_SANITIZED 1
#endif
#endif

int MatchesPerDifficulty()
{
    const char* env = std::getenv("QUILLO_SOAK_MATCHES");
    const int n = env ? std::atoi(env) : 0;
    if (n > 0)
        return n;
#ifdef QUILLO_SANITIZED
    // The sanitized build runs tens of times slower; a few matches still check its memory.
    return 100;
#else
    return 1000;
#endif
}

class MatchSoakTest : public ::testing::Test
{
  protected:
    // The save's many small rewrites go to memory where the machine has it.
    void SetUp() override
    {
        std::error_code ec;
        if (std::filesystem::is_directory("/dev/shm", ec))
        {
            std::string pattern = "/dev/shm/quillo-soak-XXXXXX";
            if (mkdtemp(pattern.data()))
                mDocs = pattern;
        }
        if (mDocs.empty())
            mDocs = mFallback.Path();
    }
    void TearDown() override
    {
        game::ScoreHelper::Unload();
        game::GameDataHelper::Unload();
        game::JsonHelper::Unload();
        mEngine.Stop();
        std::error_code ec;
        if (mDocs != mFallback.Path())
            std::filesystem::remove_all(mDocs, ec);
    }

    testsupport::TempDir mFallback{"quillo-soak"};
    std::filesystem::path mDocs;
    testsupport::TestEngine mEngine{"quillo-soak-engine"};
};

struct Tally
{
    int matches = 0, moves = 0, won = 0, lost = 0;
};

// One match; false at the first broken invariant (with a failure recorded).
bool PlayCheckedMatch(GameBoard& b, Tally& tally)
{
    const int across = b.Model().XCount(), down = b.Model().YCount();
    RecordingEvents events;
    b.SetEvents(&events);
    int drawn = 0;
    while (b.MovesLeft() > 0)
    {
        const Seat mover = b.Model().Turn();
        const int before = b.Model().Score(mover);
        const int move = b.ChooseLine();
        if (!move || b.Model().IsDrawn(move))
        {
            ADD_FAILURE() << "the choice is " << (move ? "a drawn line" : "no line") << " with "
                          << b.MovesLeft() << " left";
            return false;
        }
        b.UseMove(move);
        ++drawn;
        ++tally.moves;
        const int captured = b.Model().Score(mover) - before;
        // Lines drawn once, by the mover; the count of undrawn lines falls by one.
        EXPECT_TRUE(b.Model().IsDrawn(move) && b.Model().DrawnBy(move) == mover);
        EXPECT_EQ(b.MovesLeft(), static_cast<int>(b.Model().LineCount()) - drawn);
        // A line closes at most two boxes; the mover keeps the turn exactly when it captured.
        EXPECT_GE(captured, 0);
        EXPECT_LE(captured, 2);
        EXPECT_EQ(b.Model().Turn() == mover, captured > 0) << "captured " << captured;
        // Scores add up: every box with four sides has exactly one owner, and no other box has.
        const auto sides = DrawnSides(b);
        int closed = 0, misowned = 0;
        for (int x = 1; x <= across; ++x)
            for (int y = 1; y <= down; ++y)
            {
                const bool full = sides[static_cast<size_t>(x - 1)][static_cast<size_t>(y - 1)] == 4;
                closed += full;
                misowned += Box(b.Model(), b.Model().BoxIndex(x, y)).IsCaptured() != full;
            }
        EXPECT_EQ(misowned, 0) << "boxes whose owner does not match their four sides";
        EXPECT_EQ(b.Model().Score(Seat::Player) + b.Model().Score(Seat::Computer), closed);
        if (::testing::Test::HasFailure())
            return false;
    }
    // The match ends once, with every box counted.
    b.SetEvents(nullptr);
    const int ends = static_cast<int>(std::count_if(events.scoreCalls.begin(), events.scoreCalls.end(),
                                                    [](const auto& call) { return std::get<2>(call) == 0; }));
    EXPECT_EQ(ends, 1);
    if (events.scoreCalls.empty())
        return false;
    const auto [reportedPlayer, reportedComputer, left] = events.scoreCalls.back();
    EXPECT_EQ(reportedPlayer + reportedComputer, across * down);
    EXPECT_EQ(reportedPlayer, b.Model().Score(Seat::Player));
    ++tally.matches;
    (reportedPlayer > reportedComputer ? tally.won : tally.lost)++;
    return !::testing::Test::HasFailure();
}

// What the end of a match records, then the file as it is on disk must decode to it.
bool RecordAndCheckSave(bool won, Difficulty difficulty, const std::filesystem::path& docs)
{
    auto& save = game::GameDataHelper::Get().GetData();
    const char* mode = difficulty == DIFFICULTY_HARD      ? "Hard"
                       : difficulty == DIFFICULTY_EXTREME ? "Extreme"
                                                          : "Easy";
    auto& counter = save.Data["Stats"][mode][won ? "Wins" : "Lost"];
    counter = game::GameDataHelper::Increased(game::GameDataHelper::CountOf(counter));
    if (won && difficulty == DIFFICULTY_HARD)
        game::ScoreHelper::Get().AddWinHard();
    else if (won && difficulty == DIFFICULTY_EXTREME)
        game::ScoreHelper::Get().AddWinExtreme();
    else if (won)
        game::ScoreHelper::Get().AddWinEasy();
    save.Save();
    const auto read =
        engine::SafeFile::Read(docs / game::GameDataHelper::DATAFILE, game::JsonHelper::MAX_BYTES);
    EXPECT_EQ(read.status, engine::SafeFile::Status::Ok);
    const nlohmann::json onDisk = game::JsonHelper::Decode(read.text);
    EXPECT_TRUE(onDisk.is_object());
    EXPECT_EQ(onDisk.value("Stats", nlohmann::json()), save.Data["Stats"]);
    return !::testing::Test::HasFailure();
}

TEST_F(MatchSoakTest, EveryMoveOfManyMatchesKeepsTheRules)
{
    const int perDifficulty = MatchesPerDifficulty();
    for (Difficulty difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_EXTREME})
    {
        SCOPED_TRACE("difficulty " + std::to_string(DifficultyNumber(difficulty)));
        engine::EngineConfig cfg;
        cfg.seed = static_cast<uint64_t>(DifficultyNumber(difficulty)) * 7919;
        mEngine.Start(cfg, mDocs);
        game::JsonHelper::Load();
        game::GameDataHelper::Load();
        game::ScoreHelper::Load();
        const bool small = difficulty == DIFFICULTY_EASY || difficulty == DIFFICULTY_NORMAL;
        Tally tally;
        for (int m = 0; m < perDifficulty; ++m)
        {
            auto board = std::make_unique<GameBoard>(small ? 4 : 5, small ? 5 : 7, difficulty);
            ASSERT_TRUE(PlayCheckedMatch(*board, tally)) << "match " << m;
            const bool won = board->Model().Score(Seat::Player) > board->Model().Score(Seat::Computer);
            ASSERT_TRUE(RecordAndCheckSave(won, difficulty, mDocs)) << "match " << m;
        }
        // Both seats play the same rules, so both win now and then.
        EXPECT_GT(tally.won, 0);
        EXPECT_GT(tally.lost, 0);
        std::cout << "soak: difficulty " << DifficultyNumber(difficulty) << ": " << tally.matches
                  << " matches, " << tally.moves << " moves checked, " << tally.won
                  << " won by the first seat\n";
    }
}
} // namespace
