#pragma once

#include <vector>

namespace game
{
struct GameBoard;
struct Corner;
struct Line;
struct Move;
struct Box;
struct GameStatus;
struct Player;

// Moves are passed around as non-owning lists: the board's real moves and a set of
// speculative copies are both MoveLists, so every lookup of MoveFactory serves both.
using MoveList = std::vector<Move*>;
} // namespace game
