#include "game/game/LineFactory.h"

#include "game/game/Corner.h"
#include "game/game/Line.h"

QUILLO_SINGLETON_IMPL(game::LineFactory)

namespace game
{
std::unique_ptr<Line> LineFactory::Create(Corner* first, Corner* second, GameBoard* board)
{
    auto line = std::make_unique<Line>();
    line->mFirstCorner = first;
    line->mSecondCorner = second;
    line->Align = first->mX == second->mX ? LineAlign::Vertical : LineAlign::Horizontal;
    line->mGameBoard = board;
    return line;
}
} // namespace game
