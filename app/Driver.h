#pragma once

#include "engine/core/Result.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

namespace app
{
class ScriptInput;

// Plays a driver script (docs/driver.md) against the running game: one command a line,
// each run to its end before the next line is read, so a script can come from a pipe and be
// answered interactively. Dumps go to `out`, flushed at once; messages to `err`.
class Driver
{
  public:
    // `start` is what the `start` command runs before its frame: the start-up routine and the
    // application's start event.
    Driver(engine::Engine& engine, std::function<void()> start, std::ostream& out, std::ostream& err);

    // A line longer than this is a bad line, refused as soon as it passes the cap; what is
    // beyond it is never read.
    static constexpr size_t MAX_LINE = 64 * 1024;
    // An error message quotes at most this many bytes of the script's text.
    static constexpr size_t MAX_QUOTED = 200;

    // Returns the exit status: 0 when the script ends or quits, 2 at the first bad line
    // (reported on `err` with its number). Also 0, at once, when `stopRequested` (see
    // SetStop) answers true: the caller tells why.
    int Run(std::istream& script);
    // The same on any source of lines; a source that stops (a stop signal while it waits)
    // ends the run as the stop does.
    int Run(ScriptInput& script);

    // Asked between lines and between the frames of a wait: a signal to stop has arrived.
    void SetStop(std::function<bool()> stopRequested);

    enum class Outcome
    {
        Next,
        Quit,
    };
    // What a line did, or why it is a bad line.
    using LineResult = engine::Result<Outcome>;
    // Runs one line (blank lines and # comments do nothing).
    LineResult RunLine(const std::string& line);

    // Runs one frame: the clock moves to the next frame time (frame k at k * 1000/60 ms).
    void OneFrame();

    // One command line as its handler sees it: the command word, the words after it, and the
    // text after the command with its spacing kept.
    struct Call
    {
        const std::string& command;
        const std::vector<std::string>& args;
        const std::string& rest;
    };

  private:
    // Looks the command up in the table of handlers and runs it.
    LineResult Command(const std::string& command, const std::vector<std::string>& args,
                       const std::string& rest);
    // The handlers, one a command (down, move and up share one, as do suspend and resume).
    LineResult Start(const Call& call);
    LineResult Wait(const Call& call);
    LineResult TouchPhase(const Call& call);
    LineResult TapPoint(const Call& call);
    LineResult TapLine(const Call& call);
    LineResult TapButton(const Call& call);
    LineResult PressAlert(const Call& call);
    LineResult AppEvent(const Call& call);
    LineResult Key(const Call& call);
    LineResult Hover(const Call& call);
    LineResult Service(const Call& call);
    LineResult Position(const Call& call);
    LineResult Turn(const Call& call);
    LineResult Dump(const Call& call);
    LineResult Screenshot(const Call& call);
    LineResult Quit(const Call& call);
    void Tap(double x, double y);
    bool Stopped() const;

    engine::Engine& mEngine;
    std::function<void()> mStart;
    std::ostream& mOut;
    std::ostream& mErr;
    bool mStarted = false;
    std::function<bool()> mStopRequested;
};
} // namespace app
