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
class BoardView;
class MatchEvents;
class TurnClock;
class ComputerTurn;

// Moves are passed around as non-owning lists: the board's moves, or a selection of them.
using MoveList = std::vector<Move*>;
} // namespace game
