#include "BoardTestSupport.h"
#include "RandomPositions.h"

#include <nlohmann/json.hpp>

namespace
{
using namespace boardtest;

class GameBoardTest : public ModelBoardTest
{
};

TEST_F(GameBoardTest, MoveWithoutCapturePassesTheTurn)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    b.UseMove(7);
    EXPECT_TRUE(b.Model().IsDrawn(7));
    EXPECT_EQ(b.Model().DrawnBy(7), Seat::Player);
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayerMove"});
    EXPECT_EQ(Human().TurnsStack(), 0);
    EXPECT_EQ(b.Turn(), Computer());
    EXPECT_FALSE(b.IsInteractive());
    EXPECT_TRUE(scoreCalls.empty());

    b.UseMove(8);
    EXPECT_EQ(b.Model().DrawnBy(8), Seat::Computer);
    EXPECT_EQ(sounds.back(), "ComputerMove");
    EXPECT_EQ(b.Turn(), Human());
    EXPECT_TRUE(b.IsInteractive());
    EXPECT_EQ(LinesString(b).substr(0, 9), "......PC.");
}

TEST_F(GameBoardTest, UsedMoveIsNotUsedAgain)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    b.UseMove(7);
    b.UseMove(7);
    EXPECT_EQ(b.Model().DrawnBy(7), Seat::Player);
    EXPECT_EQ(b.Turn(), Computer());
    EXPECT_EQ(sounds.size(), 1u);
}

// After an overrun the computer holds a TurnsStack of 2: its first move that captures nothing
// leaves it 1 and it moves again, a capture in between does not count, the second passes.
TEST_F(GameBoardTest, StackOfTwoGivesTwoMovesWithoutCapture)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_EXTREME);
    auto sides = BoxSides(b, 1, 1);
    Draw(b, {sides[0], sides[1]});
    b.SwitchTurn();
    b.SetTurnsStack(Seat::Computer, 2);

    b.UseMove(sides[2]);
    EXPECT_EQ(Computer().TurnsStack(), 1);
    EXPECT_EQ(b.Turn(), Computer());
    b.UseMove(sides[3]); // closes box (1, 1)
    EXPECT_EQ(Computer().TurnsStack(), 1);
    EXPECT_EQ(b.Turn(), Computer());
    EXPECT_EQ(b.Model().Score(Seat::Computer), 1);
    b.UseMove(30);
    EXPECT_EQ(Computer().TurnsStack(), 0);
    EXPECT_EQ(b.Turn(), Human());
    EXPECT_EQ(sounds, (std::vector<std::string>{"ComputerMove", "ComputerCapture", "ComputerMove"}));
}

// The listener hears of each switch after it: the board's Turn is the player to move.
TEST_F(GameBoardTest, ListenerFollowsTheBoardsOwnSwitch)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    b.UseMove(1);
    EXPECT_EQ(b.Turn(), Computer());
    b.UseMove(2);
    EXPECT_EQ(switches, (std::vector<std::string>{"computer", "player"}));
}

TEST_F(GameBoardTest, PositionDrawsLinesAndBoxesBeforeTheFirstMove)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    std::string lines(49, '.');
    for (int side : BoxSides(b, 1, 1))
        lines[static_cast<size_t>(side - 1)] = 'C';
    lines[48] = 'P';
    std::string boxes(20, '.');
    boxes[0] = 'C';
    EXPECT_TRUE(b.ApplyPosition(lines, boxes));
    EXPECT_EQ(LinesString(b), lines);
    EXPECT_EQ(BoxesString(b), boxes);
    ASSERT_EQ(scoreCalls.size(), 1u);
    EXPECT_EQ(scoreCalls[0], std::make_tuple(0, 1, 44));
    EXPECT_EQ(b.Turn(), Human());
    EXPECT_TRUE(sounds.empty());
    EXPECT_FALSE(b.ApplyPosition(lines, boxes)) << "a second position after lines are drawn";
}

// The box text goes row by row while the model numbers boxes column by column; reading and
// writing share the one conversion, so any position reads back as it was written, and a line
// or box given to neither player shows as 'N', not as the computer's.
TEST_F(GameBoardTest, PositionTextKeepsEveryBoxInItsPlace)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    const BoardModel& model = b.Model();
    EXPECT_EQ(position::BoxTextIndex(model, model.BoxIndex(2, 1)), 1);
    EXPECT_EQ(position::BoxTextIndex(model, model.BoxIndex(1, 2)), 4);
    EXPECT_EQ(position::BoxTextIndex(model, model.BoxIndex(4, 5)), 19);

    // Boxes (2, 1) for the player and (1, 2) for the computer, each with its four sides.
    std::string lines(49, '.');
    for (int side : BoxSides(b, 2, 1))
        lines[static_cast<size_t>(side - 1)] = 'P';
    for (int side : BoxSides(b, 1, 2))
        lines[static_cast<size_t>(side - 1)] = 'C';
    std::string boxes(20, '.');
    boxes[1] = 'P';
    boxes[4] = 'C';
    ASSERT_TRUE(b.ApplyPosition(lines, boxes));
    EXPECT_EQ(model.HeldBy(model.BoxIndex(2, 1)), Seat::Player);
    EXPECT_EQ(model.HeldBy(model.BoxIndex(1, 2)), Seat::Computer);
    EXPECT_EQ(BoxesString(b), boxes);
    EXPECT_EQ(LinesString(b), lines);

    GameBoard& hand = Make(4, 5, DIFFICULTY_HARD);
    Draw(hand, {3}, Seat::Nobody);
    hand.TakeBox(hand.Model().BoxIndex(3, 1), Seat::Nobody);
    EXPECT_EQ(LinesString(hand)[2], 'N');
    EXPECT_EQ(BoxesString(hand)[2], 'N');
    EXPECT_EQ(LinesString(hand).find('C'), std::string::npos);
    GameBoard& fresh = Make(4, 5, DIFFICULTY_HARD);
    EXPECT_FALSE(fresh.ApplyPosition(std::string(48, '.') + "N", std::string(20, '.')))
        << "'N' is written, never read";
}

TEST_F(GameBoardTest, PositionRefusesWhatCannotBe)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_HARD);
    std::string closed(49, '.');
    for (int side : BoxSides(b, 2, 3))
        closed[static_cast<size_t>(side - 1)] = 'P';
    std::string owned(20, '.');
    owned[(3 - 1) * 4 + (2 - 1)] = 'P';
    const std::pair<std::string, std::string> refused[] = {
        {std::string(48, '.'), std::string(20, '.')}, // short
        {std::string(49, '.'), std::string(21, '.')}, // long
        {std::string(49, 'x'), std::string(20, '.')}, // letter
        {std::string(49, '.'), owned},                // credited without sides
        {closed, std::string(20, '.')},               // four sides, no owner
    };
    for (const auto& [lines, boxes] : refused)
        EXPECT_FALSE(b.ApplyPosition(lines, boxes)) << lines << " / " << boxes;
    EXPECT_EQ(b.MovesLeft(), 49);
    EXPECT_TRUE(scoreCalls.empty());
    b.SwitchTurn();
    EXPECT_FALSE(b.ApplyPosition(closed, owned)) << "with the computer to move";
    b.SwitchTurn();
    EXPECT_TRUE(b.ApplyPosition(closed, owned));
}
} // namespace

namespace
{
using namespace boardtest;
using engine::Phase;

// Lines of the 4 x 5 board used below: 20 is the vertical (2, 5)-(2, 6), 25 the vertical
// (3, 2)-(3, 3); around corner (2, 2), 14 is the vertical below it and 15 the horizontal to
// its right, whose areas overlap in the square right of and below the corner.
constexpr double OVERLAP_X = 153, OVERLAP_Y = 165; // board units, inside that square

class BoardTouchTest : public BoardEngineTest
{
  protected:
    // A point of the container outside every line's area.
    void TouchContainer(Phase phase)
    {
        eng->QueueTouch(phase, 60, 250);
        Frames();
    }
};

TEST_F(BoardTouchTest, PressAndReleaseOnALineDrawsIt)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    Console();
    TouchLine(Phase::Began, 20);
    EXPECT_EQ(view->HoveredMoveId(), 20);
    ASSERT_NE(view->HoverDisplay(20), nullptr);
    EXPECT_EQ(view->HoverDisplay(20)->Path(), "images/hoverLine-Vertical.png");
    EXPECT_FALSE(b.Model().IsDrawn(20));

    TouchLine(Phase::Ended, 20);
    EXPECT_EQ(b.Model().DrawnBy(20), Seat::Player);
    EXPECT_EQ(view->HoveredMoveId(), std::nullopt);
    EXPECT_EQ(view->HoverDisplay(20), nullptr);
    const engine::Image* drawn = view->DrawnLine(20);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Path(), "images/playerLine-Vertical.png");
    EXPECT_EQ(drawn->Parent(), view->Layer1());
    EXPECT_EQ(sounds, std::vector<std::string>{"PlayerMove"});
    EXPECT_EQ(b.Turn(), Computer());
    EXPECT_FALSE(b.IsInteractive());
    const auto lines = Console();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Move computer"), lines.end());
}

// The first line's hover stays after a release on another line, until the next press or a
// touch on the container.
TEST_F(BoardTouchTest, ReleaseOnAnotherLineUsesNeither)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    TouchLine(Phase::Began, 20);
    TouchLine(Phase::Ended, 25);
    EXPECT_FALSE(b.Model().IsDrawn(20));
    EXPECT_FALSE(b.Model().IsDrawn(25));
    EXPECT_EQ(view->HoveredMoveId(), 20);
    EXPECT_NE(view->HoverDisplay(20), nullptr);

    TouchLine(Phase::Began, 25);
    EXPECT_EQ(view->HoveredMoveId(), 25);
    EXPECT_EQ(view->HoverDisplay(20), nullptr);
    EXPECT_EQ(view->Layer2()->NumChildren(), 1u);

    TouchContainer(Phase::Began);
    EXPECT_EQ(view->HoveredMoveId(), std::nullopt);
    EXPECT_EQ(view->Layer2()->NumChildren(), 0u);
    EXPECT_EQ(b.MovesLeft(), 49);
    EXPECT_EQ(b.Turn(), Human());
}

TEST_F(BoardTouchTest, SlidingOffOntoTheContainerCancels)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    TouchLine(Phase::Began, 20);
    TouchContainer(Phase::Moved);
    EXPECT_EQ(view->HoveredMoveId(), std::nullopt);
    TouchContainer(Phase::Ended);
    EXPECT_EQ(b.MovesLeft(), 49);
    EXPECT_EQ(view->Layer2()->NumChildren(), 0u);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(BoardTouchTest, CornerOverlapGoesToTheHigherIdThenToTheLineBelow)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    TouchBoard(Phase::Began, OVERLAP_X, OVERLAP_Y);
    TouchBoard(Phase::Ended, OVERLAP_X, OVERLAP_Y);
    EXPECT_EQ(b.Model().DrawnBy(15), Seat::Player);
    EXPECT_FALSE(b.Model().IsDrawn(14));

    // With 15 drawn, the same point reaches 14 below it.
    std::string lines(49, '.');
    lines[15 - 1] = 'C';
    GameBoard& next = Make(4, 5, DIFFICULTY_NORMAL);
    ASSERT_TRUE(next.ApplyPosition(lines, std::string(20, '.')));
    TouchBoard(Phase::Began, OVERLAP_X, OVERLAP_Y);
    EXPECT_EQ(view->HoveredMoveId(), 14);
    TouchBoard(Phase::Ended, OVERLAP_X, OVERLAP_Y);
    EXPECT_EQ(next.Model().DrawnBy(14), Seat::Player);
}

TEST_F(BoardTouchTest, TouchOnADrawnLinePassesToTheContainer)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    std::string lines(49, '.');
    lines[20 - 1] = 'C';
    ASSERT_TRUE(b.ApplyPosition(lines, std::string(20, '.')));
    TouchLine(Phase::Began, 25);
    TouchLine(Phase::Began, 20);
    EXPECT_EQ(view->HoveredMoveId(), std::nullopt);
    TouchLine(Phase::Ended, 20);
    EXPECT_EQ(b.MovesLeft(), 48);
    EXPECT_EQ(b.Turn(), Human());
}

TEST_F(BoardTouchTest, TouchesDuringTheComputersTurnDoNothing)
{
    GameBoard& b = Make(4, 5, DIFFICULTY_NORMAL);
    TapLine(20);
    ASSERT_EQ(b.Turn(), Computer());
    TouchLine(Phase::Began, 30);
    EXPECT_EQ(view->HoveredMoveId(), std::nullopt);
    EXPECT_EQ(view->Layer2()->NumChildren(), 0u);
    TouchLine(Phase::Ended, 30);
    EXPECT_NE(b.Model().DrawnBy(30), Seat::Player);
    EXPECT_EQ(b.MovesLeft(), 48);
}

class BoardLifetimeTest : public BoardEngineTest
{
};

// Removing the board's view (as the game scene's end does) stops the computer's pending
// steps and the Extreme turn clock: nothing is drawn, used or reported afterwards.
TEST_F(BoardLifetimeTest, NothingRunsAfterTheGroupIsRemoved)
{
    for (bool clockRunning : {false, true})
    {
        GameBoard& b = Make(5, 7, DIFFICULTY_EXTREME);
        TapLine(20);
        ASSERT_EQ(b.Turn(), Computer());
        if (clockRunning)
        {
            while (b.Turn() != Human())
                Frames();
            Frames(30);
            ASSERT_FALSE(clockCalls.empty());
        }
        const std::string lines = LinesString(b);
        const size_t sounded = sounds.size(), reported = clockCalls.size(), scored = scoreCalls.size();
        view->RemoveSelf();
        view = nullptr;
        EXPECT_FALSE(b.IsGameActive());
        Frames(600);
        EXPECT_EQ(LinesString(b), lines);
        EXPECT_EQ(sounds.size(), sounded);
        EXPECT_EQ(clockCalls.size(), reported);
        EXPECT_EQ(scoreCalls.size(), scored);
        EXPECT_EQ(b.Turn(), clockRunning ? Human() : Computer());
        EXPECT_EQ(eng->Stats().timers, 0u);
        EXPECT_EQ(eng->Stats().frameListeners, 0u);
    }
}

// The board may go before its view, with the computer's step and the turn clock pending:
// the board cancels both as it goes, and the container's touches reach only the view.
TEST_F(BoardLifetimeTest, BoardDestroyedBeforeItsView)
{
    Make(5, 7, DIFFICULTY_EXTREME);
    TapLine(20);
    ASSERT_GT(eng->Stats().timers, 0u);
    board.reset();
    EXPECT_EQ(eng->Stats().timers, 0u);
    EXPECT_EQ(eng->Stats().frameListeners, 0u);
    Frames(60);
    container->GetTouchHandler()(engine::TouchEvent{});
    view->RemoveSelf();
    view = nullptr;
    Frames();
    EXPECT_FALSE(container->GetTouchHandler()(engine::TouchEvent{})) << "the view is gone";
}

// Whole matches, the human's side chosen by the computer's own rules and used through the
// same UseMove, the computer's side through its timers.
class MatchTest : public BoardEngineTest
{
  protected:
    // Plays to the end; returns the move ids in the order they were used.
    std::vector<int> PlayMatch(int across, int down, Difficulty difficulty, uint64_t seed)
    {
        MakeEngine(seed);
        GameBoard& b = Make(across, down, difficulty);
        std::vector<int> order;
        std::vector<bool> seen(b.Model().LineCount() + 1, false);
        // Every use of a move plays exactly one sound: record the move that was just used.
        onSound = [this, &order, &seen](const std::string&)
        {
            for (int id = 1; id <= board->Model().LineCount(); ++id)
                if (board->Model().IsDrawn(id) && !seen[static_cast<size_t>(id)])
                {
                    seen[static_cast<size_t>(id)] = true;
                    order.push_back(id);
                }
        };
        for (int guard = 0; b.MovesLeft() > 0 && guard < 200000; ++guard)
        {
            if (b.Turn() == Human() && b.IsInteractive())
                b.UseMove(b.ChooseLine());
            else
                Frames();
        }
        Frames(60); // the computer's last Play finds nothing to do
        onSound = nullptr;
        return order;
    }
};

TEST_F(MatchTest, EveryDifficultyPlaysToTheEnd)
{
    for (Difficulty difficulty : {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_EXTREME})
        for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}})
            for (uint64_t seed = 1; seed <= 6; ++seed)
            {
                sounds.clear();
                scoreCalls.clear();
                const std::vector<int> order = PlayMatch(across, down, difficulty, seed);
                const GameBoard& b = *board;
                const int n = static_cast<int>(b.Model().LineCount());
                const std::string label = "difficulty " + std::to_string(DifficultyNumber(difficulty)) +
                                          " seed " + std::to_string(seed);
                EXPECT_EQ(static_cast<int>(order.size()), n) << label;
                EXPECT_EQ(static_cast<int>(sounds.size()), n) << label;
                EXPECT_EQ(LinesString(b).find('.'), std::string::npos) << label;
                EXPECT_EQ(BoxesString(b).find('.'), std::string::npos) << label;
                // One drawn image per line and per box, nothing drawn twice.
                EXPECT_EQ(static_cast<int>(view->Layer1()->NumChildren()), n + across * down) << label;
                ASSERT_FALSE(scoreCalls.empty()) << label;
                const auto [p, c, left] = scoreCalls.back();
                EXPECT_EQ(left, 0) << label;
                EXPECT_EQ(p + c, across * down) << label;
                EXPECT_EQ(p, b.Model().Score(Seat::Player)) << label;
                EXPECT_FALSE(b.HighlightedMoveID().has_value()) << label;
            }
}

// One seeded match pins the rules and the opponent: any change to the numbering, the capture
// rule, the turn flow, the choice or its use of the generator changes the sequence.
TEST_F(MatchTest, SeededHardMatchIsPinned)
{
    const std::vector<int> order = PlayMatch(5, 7, DIFFICULTY_HARD, 7);
    uint64_t hash = 1469598103934665603ull; // FNV-1a over the ids
    std::string text;
    for (int id : order)
    {
        hash = (hash ^ static_cast<uint64_t>(id)) * 1099511628211ull;
        text += std::to_string(id) + " ";
    }
    EXPECT_EQ(hash, 9285653289177116816ull) << text;
}
} // namespace

namespace
{
using namespace boardtest;

// The model's tables agree with the board the factory builds: every line's id from its
// corners (in either order), the boxes beside it and the four sides of every box.
TEST_F(GameBoardTest, TablesMatchTheBoard)
{
    for (auto [across, down] : {std::pair{4, 5}, std::pair{5, 7}, std::pair{1, 1}, std::pair{3, 2}})
    {
        GameBoard& b = Make(across, down, DIFFICULTY_HARD);
        const BoardModel& model = b.Model();
        ASSERT_EQ(model.LineCount(), static_cast<int>(b.Model().LineCount()));
        ASSERT_EQ(model.BoxCount(), across * down);
        for (int m = 1; m <= model.LineCount(); ++m)
        {
            const Corner p = Line(model, m).FirstCorner();
            const Corner q = Line(model, m).SecondCorner();
            EXPECT_EQ(model.LineBetween(p.X(), p.Y(), q.X(), q.Y()), m);
            EXPECT_EQ(model.LineBetween(q.X(), q.Y(), p.X(), p.Y()), m);
            std::vector<int> expected;
            for (auto [x, y] : BoxesBeside(b, Line(model, m)))
                expected.push_back(model.BoxIndex(x, y));
            std::vector<int> beside;
            for (int box : model.BoxesBeside(m))
                if (box != BoardModel::NO_BOX)
                    beside.push_back(box);
            std::sort(expected.begin(), expected.end());
            std::sort(beside.begin(), beside.end());
            EXPECT_EQ(beside, expected) << "line " << m;
        }
        for (int x = 1; x <= across; ++x)
            for (int y = 1; y <= down; ++y)
            {
                const auto sides = BoxSides(b, x, y);
                const auto& ids = model.SidesOf(model.BoxIndex(x, y));
                for (size_t i = 0; i < 4; ++i)
                    EXPECT_EQ(ids[i], sides[i]) << "box " << x << ", " << y << " side " << i;
            }
    }
}
} // namespace
