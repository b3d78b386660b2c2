#pragma once

#include "game/core/Singleton.h"
#include "game/game/Forward.h"

#include <memory>

namespace game
{
class LineFactory
{
    QUILLO_SINGLETON(LineFactory)
  public:
    // A line between two neighbouring corners; vertical when both share a column.
    std::unique_ptr<Line> Create(Corner* first, Corner* second, GameBoard* board);
};
} // namespace game
