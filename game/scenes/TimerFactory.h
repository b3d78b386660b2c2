#pragma once

#include "game/core/Singleton.h"

#include "engine/core/Handle.h"

#include <array>
#include <memory>
#include <string>

namespace engine
{
class DisplayObject;
class Group;
class Image;
class Sprite;
} // namespace engine

namespace game
{
// Frames of the timer's digit sheet: 1 ... 9 are the digits, then 0, then the colon.
constexpr int TIMER_FRAME_ZERO = 10;
constexpr int TIMER_FRAME_COLON = 11;

// The match clock and its five cells in the header. Every time here is in ms of the engine
// clock. It counts from its creation, leaves the scene's paused time out and tells the scene
// once when less than a second is left.
struct MatchTimer
{
    static constexpr double MATCH_MS = 120000;

    // What the clock asks of the scene it runs in.
    class Host
    {
      public:
        virtual bool MatchPaused() const = 0;
        // Less than a second is left: called once.
        virtual void OnTimeOver() = 0;

      protected:
        ~Host() = default;
    };

    Host* Scene = nullptr; // whose state it reads and whose OnTimeOver it calls
    engine::Image* Background = nullptr;
    engine::Group* VisualGroup = nullptr;
    std::array<engine::Sprite*, 5> Digits{};

    double StartingTime = 0;
    double TotalTime = MATCH_MS;
    double PassedSeconds = 0; // elapsed match time, paused time excluded (ms, despite the name)
    double PausedSeconds = 0; // paused time so far (ms)
    bool IsPaused = false;    // the tick has seen a pause that has not ended yet
    double PauseStartTime = 0;
    bool IsStopped = false; // the time is up; final
    // The 1 ms repeating tick, bound to the scene so that it ends with it.
    engine::TimerHandle IntervalListener;

    // Back to a full match (02:00). The start and the paused time stay: the match is timed
    // from the timer's creation, which happens in the same frame.
    void Reset();
    double TimePassed() const { return PassedSeconds; }
    double TimeLeft() const { return TotalTime - PassedSeconds; }
    // Ends the match when under a second is left, then shows the whole seconds left.
    void UpdateTimer();
    void Tick();
    // The five cells as shown, e.g. "01:59".
    std::string Shown() const;
};

class TimerFactory
{
    QUILLO_SINGLETON(TimerFactory)
  public:
    static constexpr double PLATE_WIDTH = 173;
    static constexpr double PLATE_HEIGHT = 72;
    static constexpr double CELL_WIDTH = 28;
    static constexpr double CELL_HEIGHT = 39;

    // Builds the plate (centred at `plateX`) and cells into the scene's header, records the
    // start and starts the tick, bound to `bound` (the scene) so that it ends with it.
    std::unique_ptr<MatchTimer> CreateTimer(engine::Group& header, double plateX, MatchTimer::Host& scene,
                                            const engine::DisplayObject& bound);
};
} // namespace game
