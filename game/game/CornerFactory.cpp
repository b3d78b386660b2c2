/*
 * Makes corners, turning a 1-based column and row into board units: corner (3, 2) lands at (280,
 * 152).
 */
#include "game/game/CornerFactory.h"

#include "game/game/Corner.h"
#include "game/game/GameBoard.h"

QUILLO_SINGLETON_IMPL(game::CornerFactory)

namespace game
{
std::unique_ptr<Corner> CornerFactory::Create(int x, int y, GameBoard* board)
{
    return std::make_unique<Corner>(x, y, board, (x - 1) * SEGMENT_WIDTH, (y - 1) * SEGMENT_HEIGHT);
}
} // namespace game
