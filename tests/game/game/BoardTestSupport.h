#pragma once

#include "game/core/Constants.h"
#include "game/game/BoardView.h"
#include "game/game/Box.h"
#include "game/game/Corner.h"
#include "game/game/GameBoard.h"
#include "game/game/Layout.h"
#include "game/game/Line.h"
#include "game/game/MatchEvents.h"
#include "game/game/Move.h"
#include "game/game/Player.h"
#include "game/game/PositionText.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace boardtest
{
using namespace game;

// The id of the line joining corners (ax, ay) and (bx, by), found from the lines' corners.
inline int MoveBetween(const GameBoard& board, int ax, int ay, int bx, int by)
{
    const BoardModel& model = board.Model();
    const Corner a(model, ax, ay), b(model, bx, by);
    for (int id = 1; id <= model.LineCount(); ++id)
    {
        const Line line(model, id);
        if ((line.FirstCorner().Compare(a) && line.SecondCorner().Compare(b)) ||
            (line.FirstCorner().Compare(b) && line.SecondCorner().Compare(a)))
            return id;
    }
    ADD_FAILURE() << "no line (" << ax << ", " << ay << ")-(" << bx << ", " << by << ")";
    return 0;
}

// Top, bottom, left and right side of box (x, y).
inline std::array<int, 4> BoxSides(const GameBoard& board, int x, int y)
{
    return {MoveBetween(board, x, y, x + 1, y), MoveBetween(board, x, y + 1, x + 1, y + 1),
            MoveBetween(board, x, y, x, y + 1), MoveBetween(board, x + 1, y, x + 1, y + 1)};
}

// Draws lines without any turn flow, as a position set up by hand.
inline void Draw(GameBoard& board, std::initializer_list<int> ids, Seat seat = Seat::Player)
{
    for (int id : ids)
        board.DrawLine(id, seat);
}

inline std::string LinesString(const GameBoard& board)
{
    return position::LinesText(board.Model());
}
inline std::string BoxesString(const GameBoard& board)
{
    return position::BoxesText(board.Model());
}

// Brute-force checks of captures and safety, from the lines' corners alone, independent of
// the capture test and the computer's search.

// The boxes beside a line (those off the board are left out).
inline std::vector<std::pair<int, int>> BoxesBeside(const GameBoard& board, const Line& line)
{
    const int x = std::min(line.FirstCorner().X(), line.SecondCorner().X());
    const int y = std::min(line.FirstCorner().Y(), line.SecondCorner().Y());
    std::vector<std::pair<int, int>> boxes;
    for (auto [bx, by] :
         {line.Align() == LineAlign::Vertical ? std::pair{x - 1, y} : std::pair{x, y - 1}, std::pair{x, y}})
        if (bx >= 1 && by >= 1 && bx <= board.Model().XCount() && by <= board.Model().YCount())
            boxes.emplace_back(bx, by);
    return boxes;
}

// Drawn sides per box, [x - 1][y - 1].
inline std::vector<std::vector<int>> DrawnSides(const GameBoard& board)
{
    std::vector<std::vector<int>> count(static_cast<size_t>(board.Model().XCount()),
                                        std::vector<int>(static_cast<size_t>(board.Model().YCount()), 0));
    for (int id = 1; id <= board.Model().LineCount(); ++id)
        if (board.Model().IsDrawn(id))
            for (auto [x, y] : BoxesBeside(board, Line(board.Model(), id)))
                ++count[static_cast<size_t>(x - 1)][static_cast<size_t>(y - 1)];
    return count;
}

// Whether drawing the undrawn line `id` now would close a box.
inline bool ClosesABox(const GameBoard& board, int id)
{
    const auto count = DrawnSides(board);
    for (auto [x, y] : BoxesBeside(board, Line(board.Model(), id)))
        if (count[static_cast<size_t>(x - 1)][static_cast<size_t>(y - 1)] == 3)
            return true;
    return false;
}

// Whether some undrawn line would close a box: some box has exactly three sides drawn.
inline bool AnyLineCaptures(const GameBoard& board)
{
    for (const auto& column : DrawnSides(board))
        for (int sides : column)
            if (sides == 3)
                return true;
    return false;
}

// Whether drawing line `id` leaves the opponent no capturing reply.
inline bool IsSafe(const GameBoard& board, int id)
{
    auto count = DrawnSides(board);
    for (auto [x, y] : BoxesBeside(board, Line(board.Model(), id)))
        ++count[static_cast<size_t>(x - 1)][static_cast<size_t>(y - 1)];
    for (const auto& column : count)
        for (int sides : column)
            if (sides == 3)
                return false;
    return true;
}

// What a board tells its listener, recorded; a view, when there is one, is refreshed as the
// game scene refreshes its own.
class RecordingEvents : public MatchEvents
{
  public:
    void OnScores(int p, int c, int left) override { scoreCalls.emplace_back(p, c, left); }
    void OnTurnSwitched(const Player& turn) override { switches.push_back(turn.Name()); }
    void OnTurnClock(bool isComputer, std::optional<double> fraction) override
    {
        clockCalls.emplace_back(isComputer, fraction);
    }
    void OnSound(const std::string& name) override
    {
        sounds.push_back(name);
        if (onSound)
            onSound(name);
    }
    void OnBoardChanged() override
    {
        if (view)
            view->Refresh();
    }

    BoardView* view = nullptr;
    std::function<void(const std::string&)> onSound;
    std::vector<std::string> sounds;
    std::vector<std::string> switches;
    std::vector<std::tuple<int, int, int>> scoreCalls;
    std::vector<std::pair<bool, std::optional<double>>> clockCalls;
};

// Ascending line ids, the simplest search order.
inline std::vector<int> Ascending(int n)
{
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    return order;
}

// A board with no engine whose events are recorded and whose chance is seeded; each test can
// replace `random` or `order` with a script. With a container the board gets a view that no
// stage holds, so it is never active.
class ModelBoardTest : public testing::Test, public RecordingEvents
{
  protected:
    GameBoard& Make(int across, int down, Difficulty difficulty, engine::DisplayObject* container = nullptr)
    {
        ownedView.reset();
        view = nullptr;
        board = std::make_unique<GameBoard>(across, down, difficulty);
        board->SetEvents(this);
        random = [this](int lo, int hi)
        {
            randomCalls.emplace_back(lo, hi);
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        order = Ascending;
        board->SetChance([this](int lo, int hi) { return random(lo, hi); },
                         [this](int n) { return order(n); });
        if (container)
        {
            ownedView = std::make_unique<BoardView>(*board, *container);
            view = ownedView.get();
        }
        return *board;
    }

    Player Human() const { return board->PlayerAt(Seat::Player); }
    Player Computer() const { return board->PlayerAt(Seat::Computer); }

    std::unique_ptr<GameBoard> board;
    std::unique_ptr<BoardView> ownedView;
    BoardModel::RandomInt random;
    BoardModel::SearchOrder order;
    std::vector<std::pair<int, int>> randomCalls;
    std::mt19937 rng{12345};
};

// A board on a headless engine, as a game scene has it: the container (760 x 920, the frame
// of an 800 x 1200 content area) and the board's view in the stage.
class BoardEngineTest : public testing::Test, public RecordingEvents
{
  protected:
    void SetUp() override { MakeEngine(1); }
    void TearDown() override
    {
        board.reset();
        eng.Stop();
    }
    void MakeEngine(uint64_t seed)
    {
        board.reset();
        view = nullptr; // the old engine's stage took it
        engine::EngineConfig cfg;
        cfg.seed = seed;
        eng.Start(cfg);
        container = eng->Root().New<engine::Rect>(760, 920);
        container->SetPosition(400, 650);
    }
    GameBoard& Make(int across, int down, Difficulty difficulty)
    {
        if (view)
            view->RemoveSelf();
        view = nullptr;
        board = std::make_unique<GameBoard>(across, down, difficulty);
        board->SetEvents(this);
        view = eng->Root().Add(std::make_unique<BoardView>(*board, *container));
        return *board;
    }
    Player Human() const { return board->PlayerAt(Seat::Player); }
    Player Computer() const { return board->PlayerAt(Seat::Computer); }
    void Frames(int n = 1) { eng.Frames(n); }
    // A touch phase at a point of the board (board units), dispatched on the next frame.
    void TouchBoard(engine::Phase phase, double bx, double by)
    {
        const engine::Point p = view->LocalToContent(bx, by);
        eng->QueueTouch(phase, p.x, p.y);
        Frames();
    }
    // A touch phase at the centre of line `id`'s touch area.
    void TouchLine(engine::Phase phase, int id)
    {
        const auto centre = view->LineTouchCentre(id);
        ASSERT_TRUE(centre.has_value());
        eng->QueueTouch(phase, centre->x, centre->y);
        Frames();
    }
    void TapLine(int id)
    {
        TouchLine(engine::Phase::Began, id);
        TouchLine(engine::Phase::Ended, id);
    }
    // The console lines written since the last call.
    std::vector<std::string> Console()
    {
        std::vector<std::string> lines;
        for (const auto& entry : eng.Drain("console"))
            if (entry.size() == 2)
                lines.push_back(entry[1].get<std::string>());
        return lines;
    }

    testsupport::TestEngine eng{"quillo-board"};
    engine::Rect* container = nullptr;
    std::unique_ptr<GameBoard> board;
};
} // namespace boardtest
