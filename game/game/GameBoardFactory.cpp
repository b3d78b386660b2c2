/*
 * Builds a whole match: the board first, then its two players, its status, the grid of corners,
 * and one line with one move for each line id of the model. The board holds all of these, and they
 * are given a raw pointer back to it. The corners must exist before the lines that join them.
 */
#include "game/game/GameBoardFactory.h"

#include "game/game/Corner.h"
#include "game/game/CornerFactory.h"
#include "game/game/GameBoard.h"
#include "game/game/GameStatus.h"
#include "game/game/GameStatusFactory.h"
#include "game/game/Line.h"
#include "game/game/LineFactory.h"
#include "game/game/Move.h"
#include "game/game/MoveFactory.h"
#include "game/game/Player.h"
#include "game/game/PlayerFactory.h"

QUILLO_SINGLETON_IMPL(game::GameBoardFactory)

namespace game
{
std::unique_ptr<GameBoard> GameBoardFactory::Create(int across, int down, Difficulty difficulty)
{
    auto board = std::make_unique<GameBoard>(across, down, difficulty);
    GameBoard& b = *board;

    PlayerFactory& players = PlayerFactory::Get();
    b.mPlayers[1] = players.CreateUser(&b);
    b.mPlayers[2] = players.CreateComputer(&b, difficulty);
    b.mPlayers[1]->SetOpponent(b.mPlayers[2].get());
    b.mPlayers[2]->SetOpponent(b.mPlayers[1].get());

    b.mGameStatus = GameStatusFactory::Get().Create(&b);
    b.SetInteractive(true);

    // Corner coordinates start at 1, so index 0 is left unused and each size is one more than the
    // count: 4 corners across need 5 columns.
    b.mCorners.resize(static_cast<size_t>(b.mXCornersCount + 1));
    for (int x = 1; x <= b.mXCornersCount; ++x)
    {
        auto& column = b.mCorners[static_cast<size_t>(x)];
        column.resize(static_cast<size_t>(b.mYCornersCount + 1));
        for (int y = 1; y <= b.mYCornersCount; ++y)
            column[static_cast<size_t>(y)] = CornerFactory::Get().Create(x, y, &b);
    }

    // The model numbers the lines; each line and its move take the model's id.
    const BoardModel& model = b.Model();
    for (int id = 1; id <= model.LineCount(); ++id)
    {
        const BoardModel::LineEnds& ends = model.EndsOf(id);
        Corner* first = b.CornerAt(ends.x, ends.y);
        Corner* second = ends.vertical ? b.CornerAt(ends.x, ends.y + 1) : b.CornerAt(ends.x + 1, ends.y);
        auto line = LineFactory::Get().Create(first, second, &b);
        auto move = MoveFactory::Get().Create(id, line.get(), &b);
        line->SetMove(move.get());
        // Appending in id order puts the move with id n at index n - 1, which
        // MoveFactory::SearchMove uses to answer by index.
        b.mMoves.push_back(move.get());
        b.mOwnedMoves.push_back(std::move(move));
        b.mLines.push_back(std::move(line));
    }
    return board;
}
} // namespace game
