#include "BoardTestSupport.h"
#include "RandomPositions.h"
#include "ReferenceChoice.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <iomanip>

namespace
{
using namespace boardtest;

class ComputerChoiceTest : public ModelBoardTest
{
  protected:
    // Makes RandomInt answer from a script (and record its ranges).
    void ScriptRandom(std::deque<int> answers)
    {
        random = [this, answers](int lo, int hi) mutable
        {
            randomCalls.emplace_back(lo, hi);
            EXPECT_FALSE(answers.empty()) << "unexpected random draw";
            const int v = answers.empty() ? lo : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return v;
        };
    }
    void ForbidSearch()
    {
        order = [](int n)
        {
            ADD_FAILURE() << "searched for a safe line";
            return std::vector<int>(static_cast<size_t>(n), 1);
        };
    }
    void UseOrder(std::vector<int> order)
    {
        this->order = [this, order](int n)
        {
            ++searches;
            EXPECT_EQ(static_cast<int>(order.size()), n);
            return order;
        };
    }
    // Box (1, 1) open on its right (move 12); boxes (3, 3) and (4, 3) open only on the line
    // between them (move 38).
    void TwoCapturingLines()
    {
        auto left = BoxSides(*board, 1, 1);
        Draw(*board, {left[0], left[1], left[2]});
        auto a = BoxSides(*board, 3, 3);
        auto b = BoxSides(*board, 4, 3);
        Draw(*board, {a[0], a[1], a[2], b[0], b[1], b[3]});
        ASSERT_EQ(left[3], 12);
        ASSERT_EQ(a[3], 38);
    }
    int searches = 0;
};

TEST_F(ComputerChoiceTest, TakesOneOfTheCapturesWithEqualChance)
{
    for (Difficulty difficulty : {DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_EXTREME})
        for (int pick : {1, 2})
        {
            GameBoard& b = Make(4, 5, difficulty);
            TwoCapturingLines();
            ScriptRandom({pick});
            ForbidSearch();
            const std::string before = LinesString(b);
            const int chosen = b.ChooseLine();
            // The one closing two boxes has the same chance as the one closing one.
            EXPECT_EQ(chosen, pick == 1 ? 12 : 38);
            EXPECT_EQ(randomCalls.back(), std::make_pair(1, 2));
            EXPECT_EQ(LinesString(b), before);
            EXPECT_EQ(BoxesString(b), std::string(20, '.'));
            EXPECT_TRUE(scoreCalls.empty());
            randomCalls.clear();
        }
}

TEST_F(ComputerChoiceTest, NormalPicksAnyLineWithoutSearching)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    Draw(b, {2, 4}); // box (1, 1) has two sides: no capture anywhere
    ScriptRandom({5});
    ForbidSearch();
    const int chosen = b.ChooseLine();
    EXPECT_EQ(randomCalls, (std::vector<std::pair<int, int>>{{1, 47}}));
    EXPECT_EQ(chosen, positions::Undrawn(b)[4]);
}

TEST_F(ComputerChoiceTest, EasyPicksAnyLineEvenWithACapture)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_EASY);
    TwoCapturingLines();
    ScriptRandom({1});
    ForbidSearch();
    EXPECT_EQ(b.ChooseLine(), positions::Undrawn(b)[0]);
    EXPECT_EQ(randomCalls, (std::vector<std::pair<int, int>>{{1, 40}}));
}

// The first safe line of the search order wins; a line that closes a box only together with
// another undrawn line is safe.
TEST_F(ComputerChoiceTest, HardPlaysTheFirstSafeLineInSearchOrder)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    auto sides = BoxSides(b, 2, 2);
    Draw(b, {sides[0], sides[2]}); // box (2, 2) has two sides: its other two are unsafe
    std::vector<int> order(49);
    std::iota(order.begin(), order.end(), 1);
    // Unsafe, then drawn, then two safe lines.
    const int unsafeA = sides[1], unsafeB = sides[3], drawn = sides[0];
    const int safeA = 49, safeB = 1;
    std::vector<int> front = {unsafeA, unsafeB, drawn, safeA, safeB};
    std::erase_if(order, [&](int id) { return std::find(front.begin(), front.end(), id) != front.end(); });
    order.insert(order.begin(), front.begin(), front.end());
    UseOrder(order);
    ScriptRandom({});
    EXPECT_EQ(b.ChooseLine(), safeA);
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(randomCalls.empty());
}

TEST_F(ComputerChoiceTest, NoSafeLineMeansAnyLine)
{
    for (Difficulty difficulty : {DIFFICULTY_HARD, DIFFICULTY_EXTREME})
    {
        GameBoard& b = Make(4, 5, difficulty);
        // Every box has its top and bottom: each vertical line hands a box over.
        for (int id = 1; id <= b.Model().LineCount(); ++id)
            if (Line(b.Model(), id).Align() == LineAlign::Horizontal)
                b.DrawLine(id, Seat::Player);
        std::vector<int> order(49);
        std::iota(order.rbegin(), order.rend(), 1);
        UseOrder(order);
        ScriptRandom({25});
        const int chosen = b.ChooseLine();
        EXPECT_EQ(randomCalls, (std::vector<std::pair<int, int>>{{1, 25}}));
        EXPECT_EQ(chosen, 49);
        randomCalls.clear();
    }
}

// Random positions, random search orders: Hard takes a capture when there is one, otherwise
// the first line of the order that hands nothing over (checked by brute force), and only
// when there is none any line.
TEST_F(ComputerChoiceTest, HardNeverHandsABoxWhenItNeedNot)
{
    int safeSeen = 0, unsafeSeen = 0, captureSeen = 0;
    for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}})
        for (unsigned seed = 1; seed <= 60; ++seed)
        {
            GameBoard& b = Make(across, down, DIFFICULTY_HARD);
            std::mt19937 gen(seed);
            // Lines that hand nothing over, up to a random depth (often to the point where
            // none is left), then sometimes one more line at random to open a capture.
            const int depth = std::uniform_int_distribution<int>(0, 60)(gen);
            for (int step = 0; step < depth; ++step)
            {
                std::vector<int> safe;
                for (int id : positions::Undrawn(b))
                    if (IsSafe(b, id))
                        safe.push_back(id);
                if (safe.empty())
                    break;
                b.DrawLine(safe[std::uniform_int_distribution<size_t>(0, safe.size() - 1)(gen)],
                           Seat::Player);
            }
            if (gen() % 3 == 0)
            {
                const std::vector<int> open = positions::Undrawn(b);
                b.DrawLine(open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(gen)],
                           Seat::Player);
            }
            std::vector<int> order(b.Model().LineCount());
            std::iota(order.begin(), order.end(), 1);
            std::shuffle(order.begin(), order.end(), gen);
            this->order = [order](int) { return order; };

            const int chosen = b.ChooseLine();
            ASSERT_NE(chosen, 0);
            ASSERT_FALSE(b.Model().IsDrawn(chosen));
            if (AnyLineCaptures(b))
            {
                ++captureSeen;
                EXPECT_TRUE(ClosesABox(b, chosen)) << "seed " << seed;
                continue;
            }
            int firstSafe = 0;
            for (int id : order)
                if (!b.Model().IsDrawn(id) && IsSafe(b, id))
                {
                    firstSafe = id;
                    break;
                }
            if (firstSafe)
            {
                ++safeSeen;
                EXPECT_EQ(chosen, firstSafe) << "seed " << seed;
            }
            else
                ++unsafeSeen;
        }
    EXPECT_GT(safeSeen, 0);
    EXPECT_GT(unsafeSeen, 0);
    EXPECT_GT(captureSeen, 0);
}

// The indexed choice against the first implementation, kept as the reference: on thousands
// of seeded positions of both boards, at every difficulty, both pick the same move, draw the
// same numbers from the generator (the search order's own draws included) and leave the
// board as they found it. The positions mix random play (captures open), safe play up to
// and past the point where no safe line is left, and hand-made states that the turn flow
// never makes: lines drawn without the capture test and boxes held without their sides.
TEST_F(ComputerChoiceTest, SameChoiceAsTheReference)
{
    struct Draws
    {
        std::mt19937 gen;
        std::vector<std::tuple<int, int, int>> log; // lo, hi, answer; lo 0 marks an order of hi
    };
    const auto hookUp = [this](Draws& draws)
    {
        random = [&draws](int lo, int hi)
        {
            const int v = std::uniform_int_distribution<int>(lo, hi)(draws.gen);
            draws.log.emplace_back(lo, hi, v);
            return v;
        };
        // The game's partly shuffled order, drawing through the same generator.
        order = [this, &draws](int n)
        {
            draws.log.emplace_back(0, n, 0);
            std::vector<int> order(static_cast<size_t>(n));
            std::iota(order.begin(), order.end(), 1);
            for (int i = n; i >= (n + 1) / 2; --i)
                std::swap(order[static_cast<size_t>(i - 1)],
                          order[static_cast<size_t>(board->RandomInt(1, i) - 1)]);
            return order;
        };
    };
    // Positions seen: a capture open, a safe line left, no safe line, the board full.
    std::array<int, 4> kinds{};
    // The same position, made afresh from its seed on a board of each difficulty.
    const auto makePosition = [this](int across, int down, Difficulty difficulty, unsigned seed) -> GameBoard&
    {
        GameBoard& b = Make(across, down, difficulty);
        const int n = static_cast<int>(b.Model().LineCount());
        std::mt19937 gen(seed);
        switch (seed % 4)
        {
        case 0:
            positions::PlayRandomLines(b, std::uniform_int_distribution<int>(0, n)(gen), gen);
            break;
        case 1:
            positions::PlaySafeLines(b, -1, gen);
            positions::PlayRandomLines(b, std::uniform_int_distribution<int>(0, 4)(gen), gen);
            break;
        case 2:
            positions::PlaySafeLines(b, std::uniform_int_distribution<int>(0, n)(gen), gen);
            break;
        default:
            for (int id = 1; id <= n; ++id)
                if (gen() % 2)
                    b.DrawLine(id, gen() % 2 ? Seat::Player : Seat::Computer);
            for (int k = static_cast<int>(gen() % 3); k > 0; --k)
            {
                const int x = static_cast<int>(gen() % static_cast<unsigned>(across)) + 1;
                const int y = static_cast<int>(gen() % static_cast<unsigned>(down)) + 1;
                b.TakeBox(b.Model().BoxIndex(x, y), Seat::Computer);
            }
        }
        return b;
    };
    for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}})
        for (unsigned seed = 1; seed <= 1200; ++seed)
            for (Difficulty difficulty :
                 {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_EXTREME})
            {
                GameBoard& b = makePosition(across, down, difficulty, seed);
                const std::string lines = LinesString(b), boxes = BoxesString(b);
                if (difficulty == DIFFICULTY_EASY)
                {
                    if (b.MovesLeft() == 0)
                        ++kinds[3];
                    else if (AnyLineCaptures(b))
                        ++kinds[0];
                    else
                        ++kinds[positions::SafeLines(b).empty() ? 2 : 1];
                }
                Draws ref{std::mt19937(seed * 7 + static_cast<unsigned>(DifficultyNumber(difficulty))), {}};
                Draws now{ref.gen, {}};
                hookUp(ref);
                const int expected = reference::ChooseMove(b);
                ASSERT_EQ(LinesString(b), lines);
                hookUp(now);
                const int chosen = b.ChooseLine();
                const std::string label = std::to_string(across) + " x " + std::to_string(down) + " seed " +
                                          std::to_string(seed) + " difficulty " +
                                          std::to_string(DifficultyNumber(difficulty));
                ASSERT_EQ(chosen, expected) << label;
                ASSERT_EQ(now.log, ref.log) << label;
                ASSERT_EQ(LinesString(b), lines) << label;
                ASSERT_EQ(BoxesString(b), boxes) << label;
            }
    EXPECT_GT(kinds[0], 200);
    EXPECT_GT(kinds[1], 200);
    EXPECT_GT(kinds[2], 200);
    EXPECT_GT(kinds[3], 0);
}

TEST_F(ComputerChoiceTest, NothingToChooseOnAFullBoard)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    for (int id = 1; id <= b.Model().LineCount(); ++id)
        b.DrawLine(id, Seat::Player);
    ScriptRandom({});
    ForbidSearch();
    EXPECT_EQ(b.ChooseLine(), 0);
}
} // namespace

namespace
{
using namespace boardtest;
using engine::Phase;

class ComputerTurnTest : public BoardEngineTest
{
};

// The computer's move is chosen at once, highlighted after 200 ms and made 200 ms later.
TEST_F(ComputerTurnTest, HighlightsThenMoves)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    TapLine(20);
    Console();
    ASSERT_EQ(b.Turn(), Computer());
    Frames(10); // 167 ms
    EXPECT_FALSE(b.HighlightedMoveID().has_value());
    Frames(4); // 233 ms
    const auto highlighted = b.HighlightedMoveID();
    ASSERT_TRUE(highlighted.has_value());
    const Line line(b.Model(), *highlighted);
    ASSERT_NE(view->HighlightLine(*highlighted), nullptr);
    EXPECT_EQ(view->HighlightLine(*highlighted)->Parent(), view->Layer2());
    EXPECT_EQ(view->HighlightLine(*highlighted)->Path(),
              std::string("images/highlightLine-") + AlignName(line.Align()) + ".png");
    EXPECT_FALSE(b.Model().IsDrawn(*highlighted));
    Frames(8); // 367 ms
    EXPECT_FALSE(b.Model().IsDrawn(*highlighted));
    Frames(4); // 433 ms
    EXPECT_EQ(b.Model().DrawnBy(*highlighted), Seat::Computer);
    EXPECT_FALSE(b.HighlightedMoveID().has_value());
    EXPECT_EQ(sounds.back(), "ComputerMove");
    EXPECT_EQ(b.Turn(), Human());
    EXPECT_TRUE(b.IsInteractive());
    const auto lines = Console();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Player Move computer"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Move player"), lines.end());
}

// A pause does not hold the computer's move.
TEST_F(ComputerTurnTest, MoveUnderWayCompletesBehindAPause)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    TapLine(20);
    b.Pause();
    Frames(30);
    EXPECT_EQ(b.MovesLeft(), 47);
    EXPECT_EQ(b.Turn(), Human());
}

class TurnClockTest : public BoardEngineTest
{
  protected:
    // The human draws a line and the computer answers; the answer starts the human's clock.
    void ToSecondHumanTurn()
    {
        TapLine(20);
        while (board->Turn() != Human())
            Frames();
        clockCalls.clear();
        Console();
    }
    bool Overrun() const { return board->Turn() != Human(); }
};

TEST_F(TurnClockTest, RunsOnlyInExtremeAndNotOnTheFirstTurn)
{
    for (Difficulty difficulty : {DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_EXTREME})
    {
        GameBoard& b = Make(5, 7, difficulty);
        Frames(300);
        EXPECT_TRUE(clockCalls.empty());
        EXPECT_EQ(b.Turn(), Human());
        ToSecondHumanTurn();
        Frames(60);
        EXPECT_EQ(clockCalls.empty(), difficulty != DIFFICULTY_EXTREME);
        EXPECT_EQ(board->Clock().TurnStartTime().has_value(), difficulty == DIFFICULTY_EXTREME);
    }
}

// After 2 s of running time the turn goes to the computer with a TurnsStack of 2; it then
// makes two moves that capture nothing before the human plays again.
TEST_F(TurnClockTest, OverrunHandsTheComputerTwoMoves)
{
    GameBoard& b = Make(5, 7, DIFFICULTY_EXTREME);
    ToSecondHumanTurn();
    int frames = 0;
    while (!Overrun() && frames < 200)
    {
        Frames();
        ++frames;
    }
    EXPECT_GE(frames, 120); // 2000 ms
    EXPECT_LE(frames, 122);
    EXPECT_EQ(Computer().TurnsStack(), 2);
    EXPECT_FALSE(board->Clock().TurnStartTime().has_value());
    EXPECT_FALSE(b.IsInteractive());
    const auto lines = Console();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Switching Turn"), lines.end());
    ASSERT_GE(clockCalls.size(), 2u);
    EXPECT_EQ(clockCalls.back(), std::make_pair(false, std::optional<double>()));
    // The last reported fraction is the overrun's, a little above 1.
    auto lastFraction =
        std::find_if(clockCalls.rbegin(), clockCalls.rend(), [](auto& c) { return c.second; });
    ASSERT_NE(lastFraction, clockCalls.rend());
    EXPECT_GT(*lastFraction->second, 1.0);
    EXPECT_LT(*lastFraction->second, 1.02);

    sounds.clear();
    while (b.Turn() != Human())
        Frames();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ComputerMove"), 2);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ComputerMove") +
                  std::count(sounds.begin(), sounds.end(), "ComputerCapture"),
              static_cast<long>(sounds.size()));
}

// A 5 s pause in the middle of a turn does not shorten it: the overrun still comes after
// 2 s of running time.
TEST_F(TurnClockTest, PausedTimeDoesNotCount)
{
    GameBoard& b = Make(5, 7, DIFFICULTY_EXTREME);
    ToSecondHumanTurn();
    Frames(60); // 1 s running
    b.Pause();
    Frames(300); // 5 s paused
    EXPECT_FALSE(Overrun());
    b.Resume();
    Frames(57); // 1.95 s running in all
    EXPECT_FALSE(Overrun());
    EXPECT_NEAR(board->Clock().TurnPassedTime(), 1950, 20);
    Frames(5);
    EXPECT_TRUE(Overrun());
}

// At 60 frames a second the 120th frame of a turn reads 2000 ms give or take the float error
// that the frame times add up to; that is not "more than 2000 ms", so the turn must last into
// the 121st frame wherever in the match it starts.
TEST_F(TurnClockTest, ExactlyTwoSecondsIsNotAnOverrun)
{
    for (int idle = 0; idle < 12; ++idle)
    {
        SCOPED_TRACE(idle);
        MakeEngine(1);
        Make(5, 7, DIFFICULTY_EXTREME);
        Frames(1 + idle * 37); // a different float clock reading for each turn's start
        ToSecondHumanTurn();
        ASSERT_TRUE(board->Clock().TurnStartTime().has_value());
        const double start = *board->Clock().TurnStartTime();
        const auto framesIn = [&]
        { return std::lround((eng->GetClock().NowMs() - start) / testsupport::FRAME_MS); };
        Frames(static_cast<int>(120 - framesIn()));
        ASSERT_EQ(framesIn(), 120);
        EXPECT_FALSE(Overrun()) << std::setprecision(17) << eng->GetClock().NowMs() - start;
        Frames();
        EXPECT_TRUE(Overrun());
    }
}

// A move made 1.9 s into the turn counts, and the next turn is timed afresh.
TEST_F(TurnClockTest, MoveInTimeIsAccepted)
{
    GameBoard& b = Make(5, 7, DIFFICULTY_EXTREME);
    ToSecondHumanTurn();
    Frames(114); // 1.9 s
    const int open = positions::Undrawn(b).back();
    TapLine(open);
    EXPECT_EQ(b.Model().DrawnBy(open), Seat::Player);
    EXPECT_NE(Computer().TurnsStack(), 2);
    while (b.Turn() != Human())
        Frames();
    ASSERT_TRUE(board->Clock().TurnStartTime().has_value());
    EXPECT_DOUBLE_EQ(*board->Clock().TurnStartTime(), eng->GetClock().NowMs());
}
} // namespace
