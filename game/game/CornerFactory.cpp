#include "game/game/CornerFactory.h"

#include "game/game/Corner.h"
#include "game/game/GameBoard.h"

#include "engine/display/Group.h"
#include "engine/display/Image.h"

QUILLO_SINGLETON_IMPL(game::CornerFactory)

namespace game
{
std::unique_ptr<Corner> CornerFactory::Create(int x, int y, GameBoard* board)
{
    auto corner = std::make_unique<Corner>(x, y, board, (x - 1) * SEGMENT_WIDTH, (y - 1) * SEGMENT_HEIGHT);
    if (board->HasPresentation())
    {
        corner->mDisplay = board->Layer3()->New<engine::Image>("images/corner.png", 30, 30);
        corner->mDisplay->SetPosition(corner->mActualX, corner->mActualY);
    }
    return corner;
}
} // namespace game
