/*
 * Asks for the current engine only after checking that one exists.
 */
#include "game/game/MatchLog.h"

#include "engine/system/Engine.h"

namespace game
{
void LogMatch(const std::string& text)
{
    if (engine::HasCurrent())
        engine::Current().Console(text);
}
} // namespace game
