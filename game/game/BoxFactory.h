#pragma once

#include "game/core/Singleton.h"
#include "game/game/Box.h"
#include "game/game/Forward.h"

#include <vector>

namespace game
{
class BoxFactory
{
    QUILLO_SINGLETON(BoxFactory)
  public:
    Box Create(int x, int y, GameStatus* status);
    BoxTable CreateBoxes(int across, int down, GameStatus* status);
    // The captured boxes credited to `player`, column by column.
    std::vector<const Box*> GetPlayerBoxes(const BoxTable& boxes, const Player* player);
};
} // namespace game
