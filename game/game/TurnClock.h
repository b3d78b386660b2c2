#pragma once

#include "engine/core/Handle.h"

#include <functional>
#include <optional>
#include <utility>

namespace engine
{
class DisplayObject;
}

namespace game
{
// The human's Extreme turn clock: 2 s of running time per move, paused time not counted.
// Readings are ms of the engine clock. It is stopped while TurnStartTime is empty. It knows
// nothing of the match: its owner tells it whether the match is paused and hears what it
// measures and when the limit is passed.
class TurnClock
{
  public:
    static constexpr double TURN_LIMIT_MS = 2000;

    struct Hooks
    {
        std::function<bool()> paused;
        // The fraction of the turn used, or none once the clock stops.
        std::function<void(std::optional<double>)> report;
        // The limit is passed; the clock stops (and reports it) right after.
        std::function<void()> overrun;
    };

    explicit TurnClock(Hooks hooks) : mHooks(std::move(hooks)) {}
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
    Hooks mHooks;
    std::optional<double> mTurnStartTime;
    double mTurnPausedTime = 0;
    double mTurnPassedTime = 0;
    double mTurnLastCheck = 0;
    engine::ListenerHandle mListener;
};
} // namespace game
