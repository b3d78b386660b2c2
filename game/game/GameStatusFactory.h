#pragma once

#include "game/game/Forward.h"
#include "game/core/Singleton.h"

#include <memory>

namespace game
{
class GameStatusFactory
{
    QUILLO_SINGLETON(GameStatusFactory)
  public:
    // The board's real status.
    std::unique_ptr<GameStatus> Create(GameBoard* board);
    // A status with a fresh table of open boxes; mLogical is the opposite of `real`.
    std::unique_ptr<GameStatus> CreateInternal(GameBoard* board, bool real);
    // A speculative copy that starts with the source's captures and keeps them as its
    // CaptureState snapshot.
    std::unique_ptr<GameStatus> DeepCopy(const GameStatus& status);
};
} // namespace game
