/*
 * Builds the column-by-column table of boxes for a status and picks out the ones a player holds.
 */
#include "game/game/BoxFactory.h"

QUILLO_SINGLETON_IMPL(game::BoxFactory)

namespace game
{
Box BoxFactory::Create(int x, int y, GameStatus* status)
{
    return Box(x, y, status);
}

BoxTable BoxFactory::CreateBoxes(int across, int down, GameStatus* status)
{
    BoxTable boxes(static_cast<size_t>(across));
    for (int x = 1; x <= across; ++x)
    {
        auto& column = boxes[static_cast<size_t>(x - 1)];
        column.reserve(static_cast<size_t>(down));
        for (int y = 1; y <= down; ++y)
            column.push_back(Create(x, y, status));
    }
    return boxes;
}

std::vector<const Box*> BoxFactory::GetPlayerBoxes(const BoxTable& boxes, const Player* player)
{
    std::vector<const Box*> owned;
    // The captured test must come first: CapturedBy gives null for a box nobody has taken, so a
    // null player would otherwise match open boxes.
    for (const auto& column : boxes)
        for (const Box& box : column)
            if (box.IsCaptued() && box.CapturedBy() == player)
                owned.push_back(&box);
    return owned;
}
} // namespace game
