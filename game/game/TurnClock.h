#pragma once

#include "game/game/Forward.h"

#include "engine/core/Handle.h"

#include <optional>

namespace engine
{
class DisplayObject;
}

namespace game
{
// The human's Extreme turn clock: 2 s of running time per move, paused time not counted.
// An overrun hands the computer the turn with a TurnsStack of 2. Readings are ms of the
// engine clock. It is stopped while TurnStartTime is empty.
class TurnClock
{
  public:
    static constexpr double TURN_LIMIT_MS = 2000;

    explicit TurnClock(GameBoard& board) : mBoard(board) {}
    ~TurnClock();
    TurnClock(const TurnClock&) = delete;
    TurnClock& operator=(const TurnClock&) = delete;

    const std::optional<double>& TurnStartTime() const { return mTurnStartTime; }
    double TurnPausedTime() const { return mTurnPausedTime; } // paused time since TurnStartTime
    double TurnPassedTime() const { return mTurnPassedTime; } // running time of the current move
    double TurnLastCheck() const { return mTurnLastCheck; }   // clock reading of the previous frame

    void Start();
    // Stops the clock and reports the stop.
    void Stop();
    // The clock's per-frame step.
    void Frame();

    // Runs Frame on every frame from the next one on, until `bound` is removed or Cancel.
    void Listen(const engine::DisplayObject& bound);
    void Cancel();

  private:
    GameBoard& mBoard;
    std::optional<double> mTurnStartTime;
    double mTurnPausedTime = 0;
    double mTurnPassedTime = 0;
    double mTurnLastCheck = 0;
    engine::ListenerHandle mListener;
};
} // namespace game
