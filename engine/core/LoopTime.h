#pragma once

namespace engine
{
// The real time a platform's loop hands the engine's clock: readings of a real clock, less
// the time the application was away. Away is suspended (the page hidden or frozen, the window
// minimised, between Suspend and Resume) or given no turn at all for longer than the loop ever
// rests (a computer asleep, a page frozen without a word): of such a gap only the longest turn
// counts. So the clock, and the timers, tweens and match clocks that read it, resume where
// they stood; the calendar adds the time away back (Clock::LeaveOut).
class LoopTime
{
  public:
    // `longestTurnMs`: the longest gap between two turns of the loop that counts whole.
    explicit LoopTime(double longestTurnMs) : mLongestTurnMs(longestTurnMs) {}

    // The first reading, before any turn.
    void Start(double realMs);
    // A turn of the loop (an animation frame, a wake of the event pump) at `realMs`.
    void Turn(double realMs);
    // The application leaves (and comes back) at `realMs`; a second Suspend or a Resume
    // without one changes nothing.
    void Suspend(double realMs);
    void Resume(double realMs);
    bool Suspended() const { return mSuspended; }

    struct Span
    {
        double countedMs = 0; // real time that counts for the engine
        double awayMs = 0;    // real time left out
    };
    // The real time that counts so far, not yet taken.
    double CountedMs() const { return mSpan.countedMs; }
    // What passed since the last Take (or Start), and starts again from nothing.
    Span Take();

  private:
    void Reach(double realMs);

    double mLongestTurnMs;
    double mLast = 0;
    bool mSuspended = false;
    Span mSpan;
};
} // namespace engine
