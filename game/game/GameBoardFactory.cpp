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

#include "engine/display/DisplayObject.h"

QUILLO_SINGLETON_IMPL(game::GameBoardFactory)

namespace game
{
std::unique_ptr<GameBoard> GameBoardFactory::Create(int across, int down, engine::DisplayObject* container,
                                                    int difficulty)
{
    auto board = std::make_unique<GameBoard>(across, down, difficulty);
    GameBoard& b = *board;
    b.mVisualGroupRelative = container;
    if (container)
        b.CreatePresentation();

    PlayerFactory& players = PlayerFactory::Get();
    b.mPlayers[1] = players.CreateUser(&b);
    b.mPlayers[2] = players.CreateComputer(&b, difficulty);
    b.mPlayers[1]->SetOpponent(b.mPlayers[2].get());
    b.mPlayers[2]->SetOpponent(b.mPlayers[1].get());

    b.mGameStatus = GameStatusFactory::Get().Create(&b);
    b.SetInteractive(true);

    b.mCorners.resize(static_cast<size_t>(b.mXCornersCount + 1));
    for (int x = 1; x <= b.mXCornersCount; ++x)
    {
        auto& column = b.mCorners[static_cast<size_t>(x)];
        column.resize(static_cast<size_t>(b.mYCornersCount + 1));
        for (int y = 1; y <= b.mYCornersCount; ++y)
            column[static_cast<size_t>(y)] = CornerFactory::Get().Create(x, y, &b);
    }

    // One counter numbers every line: column by column, each corner's vertical line down,
    // then its horizontal line to the right.
    int counter = 0;
    const auto addLine = [&b, &counter](Corner* first, Corner* second)
    {
        ++counter;
        auto line = LineFactory::Get().Create(first, second, &b);
        auto move = MoveFactory::Get().Create(counter, line.get());
        Line* rawLine = line.get();
        b.mMoves.push_back(move.get());
        b.mOwnedMoves.push_back(std::move(move));
        b.mLines.push_back(std::move(line));
        rawLine->SetMove(b.mMoves.back());
    };
    for (int x = 1; x <= b.mXCornersCount; ++x)
        for (int y = 1; y <= b.mYCornersCount; ++y)
        {
            if (y < b.mYCornersCount)
                addLine(b.CornerAt(x, y), b.CornerAt(x, y + 1));
            if (x < b.mXCornersCount)
                addLine(b.CornerAt(x, y), b.CornerAt(x + 1, y));
        }

    if (container)
    {
        b.FitIntoContainer();
        container->SetTouchHandler(
            b.GuardTouch([&b](const engine::TouchEvent& e) { return b.BoardTouchedOutside(e); }));
    }
    return board;
}
} // namespace game
