// The computer's choice of move (Player::ChooseMove) on the 5 x 7 board: the speculative
// copies, the capture scan and the safe-line search, with the engine's generator and the
// game's own search order.
#include "game/game/BoxFactory.h"
#include "game/game/CornerFactory.h"
#include "game/game/GameBoard.h"
#include "game/game/GameBoardFactory.h"
#include "game/game/GameStatusFactory.h"
#include "game/game/Line.h"
#include "game/game/LineFactory.h"
#include "game/game/Move.h"
#include "game/game/MoveFactory.h"
#include "game/game/Player.h"
#include "game/game/PlayerFactory.h"
#include "game/system/Constants.h"

#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace
{
using namespace game;

// A headless engine (for the generator) and a Hard 5 x 7 board without display.
class BenchBoard
{
  public:
    BenchBoard()
    {
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.seed = 2024;
        cfg.documentsDir = std::filesystem::temp_directory_path();
        mEngine = std::make_unique<engine::Engine>(cfg);
        engine::SetCurrent(mEngine.get());
        GameBoardFactory::Load();
        CornerFactory::Load();
        LineFactory::Load();
        MoveFactory::Load();
        BoxFactory::Load();
        GameStatusFactory::Load();
        PlayerFactory::Load();
        mBoard = GameBoardFactory::Get().Create(5, 7, nullptr, DIFFICULTY_HARD);
        mBoard->PlaySFX = [](const std::string&) {};
    }
    ~BenchBoard()
    {
        mBoard.reset();
        engine::SetCurrent(nullptr);
    }
    GameBoard& Board() { return *mBoard; }
    Player& Computer() { return *mBoard->Players[2]; }

  private:
    std::unique_ptr<engine::Engine> mEngine;
    std::unique_ptr<GameBoard> mBoard;
};

// No capture and no safe line: every box has its top and bottom, so each of the 42 open
// vertical lines hands a box over and every candidate is tried against the replies until one
// captures. The choice then falls back to a random line.
void BM_ChooseMove_NoSafeLine(benchmark::State& state)
{
    BenchBoard bench;
    for (Move* move : bench.Board().Moves)
        if (move->mLine->Align == LineAlign::Horizontal)
            move->Use(bench.Board().Players[1].get());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Computer().ChooseMove());
}
BENCHMARK(BM_ChooseMove_NoSafeLine)->Unit(benchmark::kMicrosecond);

// A typical mid-game: 30 lines drawn by the computer's own rules playing both sides, with
// safe lines still left.
void BM_ChooseMove_MidGame(benchmark::State& state)
{
    BenchBoard bench;
    GameBoard& board = bench.Board();
    while (board.MovesLeft() > static_cast<int>(board.Moves.size()) - 30)
        board.UseMove(bench.Computer().ChooseMove());
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Computer().ChooseMove());
}
BENCHMARK(BM_ChooseMove_MidGame)->Unit(benchmark::kMicrosecond);

// The opening move: 82 open lines, the first candidate of the order is safe.
void BM_ChooseMove_Opening(benchmark::State& state)
{
    BenchBoard bench;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Computer().ChooseMove());
}
BENCHMARK(BM_ChooseMove_Opening)->Unit(benchmark::kMicrosecond);
} // namespace
