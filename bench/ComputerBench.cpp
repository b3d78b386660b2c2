// The computer's choice of move on the 5 x 7 board, the game's indexed choice beside the
// reference it replaced, timed on the same seeded positions in one run; and whole matches of
// the computer against itself on the headless model.
//
// Positions, 200 per class: "early" (5 random lines), "mid" (30 random lines that leave no
// box with three sides) and "nosafe" (such lines until none is left, so every line hands a
// box over). Each BM_Choice_<class>_<New|Reference> sweeps all 200 positions per iteration
// and reports, over the positions, the median and 90th percentile of one choice in
// microseconds ("median_us", "p90_us") and "ratio", the reference's median over the new
// one's. BM_Match_<Easy|Hard|Extreme> reports "matches_per_min" on one core.
#include "game/core/Constants.h"
#include "game/game/GameBoard.h"
#include "game/game/PositionText.h"

#include "engine/platform/Platform.h"
#include "engine/system/Engine.h"

#include "tests/game/game/RandomPositions.h"
#include "tests/game/game/ReferenceChoice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace game;

constexpr int POSITIONS = 200;
constexpr size_t SAMPLES_PER_POSITION = 64;

// A headless engine for the generator and the search order, as the game has them.
class BenchEngine
{
  public:
    BenchEngine()
    {
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.seed = 2024;
        cfg.documentsDir = std::filesystem::temp_directory_path();
        mEngine = engine::Engine::Create(cfg).Value();
        engine::SetCurrent(mEngine.get());
    }
    ~BenchEngine() { engine::SetCurrent(nullptr); }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    std::unique_ptr<GameBoard> Board(int across, int down, Difficulty difficulty)
    {
        return std::make_unique<GameBoard>(across, down, difficulty);
    }
    // The board's console lines gather in the engine's journal; a long run drops them.
    void DropJournal() { mEngine->GetJournal().Drain(); }

  private:
    std::unique_ptr<engine::Engine> mEngine;
};

BenchEngine& Bench()
{
    static BenchEngine bench;
    return bench;
}

enum class Kind
{
    Early,
    Mid,
    NoSafe,
};

// The 200 positions of a class, the same in every run.
const std::vector<std::unique_ptr<GameBoard>>& Positions(Kind kind)
{
    static std::map<Kind, std::vector<std::unique_ptr<GameBoard>>> made;
    auto& boards = made[kind];
    if (!boards.empty())
        return boards;
    std::mt19937 gen(static_cast<unsigned>(kind) * 1000 + 1);
    while (static_cast<int>(boards.size()) < POSITIONS)
    {
        auto board = Bench().Board(5, 7, DIFFICULTY_HARD);
        switch (kind)
        {
        case Kind::Early:
            positions::PlayRandomLines(*board, 5, gen);
            break;
        case Kind::Mid:
            positions::PlaySafeLines(*board, 30, gen);
            if (board->MovesLeft() != board->Model().LineCount() - 30)
                continue; // safe lines ran out before 30
            break;
        case Kind::NoSafe:
            positions::PlaySafeLines(*board, -1, gen);
            break;
        }
        boards.push_back(std::move(board));
    }
    Bench().DropJournal();
    return boards;
}

using Choice = int (*)(const GameBoard&);
int NewChoice(const GameBoard& board)
{
    return board.ChooseLine();
}
int ReferenceChoice(const GameBoard& board)
{
    return reference::ChooseMove(board);
}

struct Figures
{
    double median = 0, p90 = 0; // us
};

// One sweep over the positions, each choice timed on its own.
void Sweep(const std::vector<std::unique_ptr<GameBoard>>& boards, Choice choose,
           std::vector<std::vector<double>>& samples)
{
    using Clock = std::chrono::steady_clock;
    for (size_t i = 0; i < boards.size(); ++i)
    {
        const GameBoard& board = *boards[i];
        const auto start = Clock::now();
        benchmark::DoNotOptimize(choose(board));
        const auto stop = Clock::now();
        if (samples[i].size() < SAMPLES_PER_POSITION)
            samples[i].push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
}

// Per position its median sample, then the median and 90th percentile over the positions.
Figures Summarise(std::vector<std::vector<double>>& samples)
{
    std::vector<double> perPosition;
    for (auto& s : samples)
        if (!s.empty())
        {
            std::nth_element(s.begin(), s.begin() + static_cast<long>(s.size() / 2), s.end());
            perPosition.push_back(s[s.size() / 2]);
        }
    if (perPosition.empty())
        return {};
    std::sort(perPosition.begin(), perPosition.end());
    const auto at = [&](double q)
    { return perPosition[std::min(perPosition.size() - 1, static_cast<size_t>(q * perPosition.size()))]; };
    return {at(0.5), at(0.9)};
}

// The reference's figures per class, kept for the new choice's ratio; measured on demand when
// the reference's own benchmark was filtered out.
std::map<Kind, Figures>& ReferenceFigures()
{
    static std::map<Kind, Figures> figures;
    return figures;
}

Figures MeasureReference(Kind kind)
{
    const auto& boards = Positions(kind);
    std::vector<std::vector<double>> samples(boards.size());
    for (int sweep = 0; sweep < 16; ++sweep)
        Sweep(boards, ReferenceChoice, samples);
    return Summarise(samples);
}

void RunChoice(benchmark::State& state, Kind kind, bool isNew)
{
    const auto& boards = Positions(kind);
    if (isNew && !ReferenceFigures().count(kind))
        ReferenceFigures()[kind] = MeasureReference(kind);
    std::vector<std::vector<double>> samples(boards.size());
    for (auto _ : state)
        Sweep(boards, isNew ? NewChoice : ReferenceChoice, samples);
    Bench().DropJournal();
    const Figures figures = Summarise(samples);
    if (!isNew)
        ReferenceFigures()[kind] = figures;
    state.counters["median_us"] = figures.median;
    state.counters["p90_us"] = figures.p90;
    state.counters["ratio"] = figures.median > 0 ? ReferenceFigures()[kind].median / figures.median : 0;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(boards.size()));
}

void BM_Choice_early_Reference(benchmark::State& state)
{
    RunChoice(state, Kind::Early, false);
}
void BM_Choice_early_New(benchmark::State& state)
{
    RunChoice(state, Kind::Early, true);
}
void BM_Choice_mid_Reference(benchmark::State& state)
{
    RunChoice(state, Kind::Mid, false);
}
void BM_Choice_mid_New(benchmark::State& state)
{
    RunChoice(state, Kind::Mid, true);
}
void BM_Choice_nosafe_Reference(benchmark::State& state)
{
    RunChoice(state, Kind::NoSafe, false);
}
void BM_Choice_nosafe_New(benchmark::State& state)
{
    RunChoice(state, Kind::NoSafe, true);
}
// The reference first, so that the new choice's ratio uses its figures from the same run.
BENCHMARK(BM_Choice_early_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Choice_early_New)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Choice_mid_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Choice_mid_New)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Choice_nosafe_Reference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Choice_nosafe_New)->Unit(benchmark::kMicrosecond);

// Whole matches on the headless model: a fresh board, then both sides chosen by the
// computer's rules at the match's difficulty and used through the board's turn flow.
void RunMatches(benchmark::State& state, int across, int down, Difficulty difficulty)
{
    BenchEngine& bench = Bench();
    int64_t moves = 0;
    for (auto _ : state)
    {
        auto board = bench.Board(across, down, difficulty);
        while (board->MovesLeft() > 0)
        {
            board->UseMove(board->ChooseLine());
            ++moves;
        }
        benchmark::DoNotOptimize(position::BoxesText(board->Model()));
        bench.DropJournal();
    }
    state.counters["matches_per_min"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 60, benchmark::Counter::kIsRate);
    state.counters["moves"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}

// Easy is the mode shown as Easy: the Normal computer on the 4 x 5 board.
void BM_Match_Easy(benchmark::State& state)
{
    RunMatches(state, 4, 5, DIFFICULTY_NORMAL);
}
void BM_Match_Hard(benchmark::State& state)
{
    RunMatches(state, 5, 7, DIFFICULTY_HARD);
}
void BM_Match_Extreme(benchmark::State& state)
{
    RunMatches(state, 5, 7, DIFFICULTY_EXTREME);
}
BENCHMARK(BM_Match_Easy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Match_Hard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Match_Extreme)->Unit(benchmark::kMicrosecond);
} // namespace
