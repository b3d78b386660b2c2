/*
 * Makes lines that the caller owns; both corners must be non-null, since Line's constructor reads
 * them.
 */
#include "game/game/LineFactory.h"

#include "game/game/Corner.h"
#include "game/game/Line.h"

QUILLO_SINGLETON_IMPL(game::LineFactory)

namespace game
{
std::unique_ptr<Line> LineFactory::Create(Corner* first, Corner* second, GameBoard* board)
{
    return std::make_unique<Line>(first, second, board);
}
} // namespace game
