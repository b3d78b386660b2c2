#include "app/Driver.h"

#include "app/Dump.h"
#include "app/NamedObjects.h"
#include "app/ServiceCommand.h"

#include "app/DriverHooks.h"

#include "engine/core/DecimalText.h"
#include "engine/core/Engine.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <tuple>
#include <utility>

namespace app
{
namespace
{
std::optional<double> Number(const std::string& text)
{
    return engine::ParseDecimal(text);
}

std::optional<int> Whole(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// What follows the first `words` words of the line, with its inner spacing kept.
std::string After(const std::string& line, size_t words)
{
    size_t pos = 0;
    for (size_t w = 0; w < words; ++w)
    {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos)
            return std::string();
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos)
            return std::string();
    }
    const size_t start = line.find_first_not_of(" \t", pos);
    return start == std::string::npos ? std::string() : line.substr(start);
}

// A piece of script text as an error message quotes it: at most MAX_QUOTED bytes, cut at a
// character boundary, so a huge line never turns into a huge message.
std::string Excerpt(const std::string& text)
{
    if (text.size() <= Driver::MAX_QUOTED)
        return text;
    size_t cut = Driver::MAX_QUOTED;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

// Reads one line (without its '\n') of at most `limit` bytes; the rest of a longer line is
// skipped without being kept, and `tooLong` says so. False at the end of the input.
bool ReadLine(std::istream& in, std::string& line, size_t limit, bool& tooLong)
{
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good())
        return false;
    bool any = false;
    for (;;)
    {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
        {
            in.setstate(std::ios::eofbit);
            return any;
        }
        any = true;
        if (c == '\n')
            return true;
        if (line.size() < limit)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
}

Driver::Outcome Refuse(std::string& error, std::string message)
{
    error = std::move(message);
    return Driver::Outcome::Bad;
}
} // namespace

Driver::Driver(engine::Engine& engine, std::function<void()> start, std::ostream& out, std::ostream& err)
    : mEngine(engine), mStart(std::move(start)), mOut(out), mErr(err)
{
}

void Driver::SetStop(std::function<bool()> stopRequested)
{
    mStopRequested = std::move(stopRequested);
    // A long wait checks it between frames.
    mEngine.SetInterrupt(mStopRequested);
}

int Driver::Run(std::istream& script)
{
    std::string line;
    bool tooLong = false;
    for (int number = 1; !Stopped() && ReadLine(script, line, MAX_LINE, tooLong); ++number)
    {
        std::string error;
        const Outcome outcome = tooLong
                                    ? Refuse(error, "the line is longer than " + std::to_string(MAX_LINE) +
                                                        " characters: \"" + Excerpt(line) + "\"")
                                    : RunLine(line, error);
        switch (outcome)
        {
        case Outcome::Next:
            break;
        case Outcome::Quit:
            return 0;
        case Outcome::Bad:
            // Messages quote script text through Excerpt; this bounds what other parts add.
            if (error.size() > 4 * MAX_QUOTED)
                error = Excerpt(error);
            mErr << "quillomat: script line " << number << ": " << error << "\n" << std::flush;
            return 2;
        }
    }
    return 0;
}

bool Driver::Stopped() const
{
    return mStopRequested && mStopRequested();
}

void Driver::OneFrame()
{
    // Frames sit on the engine's 60 Hz grid from the start: the next frame's time comes from
    // the frame count through the engine's own formula, never from a sum of frame lengths
    // (k * 16.666666666666668 is an ulp off k * 1000 / 60 for some k).
    mEngine.StepTo(engine::Engine::FrameTime(mEngine.FrameCount() + 1));
}

void Driver::Tap(double x, double y)
{
    mEngine.QueueTouch(engine::Phase::Began, x, y);
    OneFrame();
    mEngine.QueueTouch(engine::Phase::Ended, x, y);
    OneFrame();
}

Driver::Outcome Driver::RunLine(const std::string& raw, std::string& error)
{
    std::string line = raw;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#')
        return Outcome::Next;
    std::istringstream words(trimmed);
    std::string command;
    words >> command;
    std::vector<std::string> args;
    for (std::string w; words >> w;)
        args.push_back(w);
    return Command(command, args, After(trimmed, 1), error);
}

Driver::Outcome Driver::Command(const std::string& command, const std::vector<std::string>& args,
                                const std::string& rest, std::string& error)
{
    auto& hooks = DriverHooks::Get();
    auto arity = [&](size_t n, const char* form)
    {
        if (args.size() == n)
            return true;
        error = std::string("usage: ") + form;
        return false;
    };
    auto point = [&](double& x, double& y)
    {
        const auto px = Number(args[0]), py = Number(args[1]);
        if (!px || !py)
        {
            error = command + " wants two numbers, X and Y in content units";
            return false;
        }
        x = *px;
        y = *py;
        return true;
    };

    if (command == "start")
    {
        if (!arity(0, "start"))
            return Outcome::Bad;
        if (mStarted)
            return Refuse(error, "start: the game has already started");
        mStarted = true;
        if (mStart)
            mStart();
        OneFrame();
        return Outcome::Next;
    }
    if (command == "wait")
    {
        if (!arity(1, "wait MS"))
            return Outcome::Bad;
        const auto ms = Number(args[0]);
        if (!ms || *ms < 0)
            return Refuse(error, "wait wants a number of milliseconds, 0 or more");
        mEngine.Advance(*ms);
        return Outcome::Next;
    }
    if (command == "down" || command == "move" || command == "up")
    {
        if (!arity(2, "down|move|up X Y"))
            return Outcome::Bad;
        double x = 0, y = 0;
        if (!point(x, y))
            return Outcome::Bad;
        const auto phase = command == "down"   ? engine::Phase::Began
                           : command == "move" ? engine::Phase::Moved
                                               : engine::Phase::Ended;
        mEngine.QueueTouch(phase, x, y);
        return Outcome::Next;
    }
    if (command == "tap")
    {
        if (!arity(2, "tap X Y"))
            return Outcome::Bad;
        double x = 0, y = 0;
        if (!point(x, y))
            return Outcome::Bad;
        Tap(x, y);
        return Outcome::Next;
    }
    if (command == "tap-line")
    {
        if (!arity(1, "tap-line ID"))
            return Outcome::Bad;
        const auto id = Whole(args[0]);
        if (!id || *id < 1)
            return Refuse(error, "tap-line wants a line id, 1 or more");
        if (!hooks.lineCenter)
            return Refuse(error, "tap-line: no match on screen");
        const auto centre = hooks.lineCenter(*id);
        if (!centre)
            return Refuse(error, "tap-line: " + centre.Message());
        Tap(centre->first, centre->second);
        return Outcome::Next;
    }
    if (command == "tap-button")
    {
        if (!arity(1, "tap-button NAME"))
            return Outcome::Bad;
        auto* button = FindNamedObject(mEngine.GetStage(), args[0]);
        if (!button)
            return Refuse(error, "tap-button: no button \"" + Excerpt(args[0]) + "\" on screen");
        // A popup's buttons are live while its window still grows: the release goes to the
        // button's centre as it is one frame later, so that a button which has moved out
        // from under the press point (the window scales about its own centre) still takes it.
        const uint64_t id = button->Id();
        const std::string name = args[0];
        auto centre = [](const engine::DisplayObject& object)
        {
            const engine::Bounds b = object.ContentBounds();
            return std::pair{b.left + b.width / 2, b.top + b.height / 2};
        };
        auto [x, y] = centre(*button);
        mEngine.QueueTouch(engine::Phase::Began, x, y);
        OneFrame();
        if (auto* still = FindNamedObject(mEngine.GetStage(), name); still && still->Id() == id)
            std::tie(x, y) = centre(*still);
        mEngine.QueueTouch(engine::Phase::Ended, x, y);
        OneFrame();
        return Outcome::Next;
    }
    if (command == "alert")
    {
        if (!arity(1, "alert N"))
            return Outcome::Bad;
        const auto n = Whole(args[0]);
        if (!n || *n < 1)
            return Refuse(error, "alert wants a button number, 1 for the first");
        if (!mEngine.GetAlerts().Top())
            return Refuse(error, "alert: no alert on screen");
        if (!mEngine.GetAlerts().Press(*n))
            return Refuse(error, "alert: the alert on screen has no button " + Excerpt(args[0]));
        return Outcome::Next;
    }
    if (command == "suspend" || command == "resume")
    {
        if (!arity(0, "suspend | resume"))
            return Outcome::Bad;
        mEngine.GetAppEvents().Emit(command == "suspend" ? engine::AppEvent::Suspend
                                                         : engine::AppEvent::Resume);
        OneFrame();
        return Outcome::Next;
    }
    if (command == "key")
    {
        if (!arity(1, "key NAME | key Shift+NAME"))
            return Outcome::Bad;
        std::string name = args[0];
        bool shift = false;
        if (const std::string prefix = "Shift+"; name.size() > prefix.size() && name.rfind(prefix, 0) == 0)
        {
            shift = true;
            name = name.substr(prefix.size());
        }
        const auto canonical = engine::Keys::CanonicalName(name);
        if (!canonical)
            return Refuse(error, "key: no key named \"" + name + "\"");
        mEngine.QueueKey(engine::KeyEvent{engine::KeyPhase::Pressed, *canonical, shift, false});
        OneFrame();
        mEngine.QueueKey(engine::KeyEvent{engine::KeyPhase::Released, *canonical, shift, false});
        OneFrame();
        return Outcome::Next;
    }
    if (command == "hover")
    {
        if (args.size() == 1 && args[0] == "none")
            mEngine.QueuePointer(std::nullopt);
        else
        {
            if (!arity(2, "hover X Y | hover none"))
                return Outcome::Bad;
            double x = 0, y = 0;
            if (!point(x, y))
                return Outcome::Bad;
            mEngine.QueuePointer(engine::Point{x, y});
        }
        OneFrame();
        return Outcome::Next;
    }
    if (command == "service")
    {
        if (args.empty())
            return Refuse(error, "usage: service NAME ARGS");
        if (const engine::Status taken = ApplyServiceCommand(args[0], After(rest, 1)); !taken)
            return Refuse(error, taken.Message());
        return Outcome::Next;
    }
    if (command == "position")
    {
        if (!arity(2, "position LINES BOXES"))
            return Outcome::Bad;
        if (!hooks.position)
            return Refuse(error, "position: no match on screen");
        if (const engine::Status placed = hooks.position(args[0], args[1]); !placed)
            return Refuse(error, "position: " + placed.Message());
        return Outcome::Next;
    }
    if (command == "turn")
    {
        if (args.size() != 1 || args[0] != "computer")
            return Refuse(error, "usage: turn computer");
        if (!hooks.turnComputer)
            return Refuse(error, "turn computer: no match on screen");
        if (const engine::Status passed = hooks.turnComputer(); !passed)
            return Refuse(error, "turn computer: " + passed.Message());
        return Outcome::Next;
    }
    if (command == "dump")
    {
        if (!arity(0, "dump"))
            return Outcome::Bad;
        mOut << DumpState(mEngine) << "\n" << std::flush;
        return Outcome::Next;
    }
    if (command == "screenshot")
    {
        if (rest.empty())
            return Refuse(error, "usage: screenshot FILE");
        if (const engine::Status shot = mEngine.Screenshot(rest); !shot)
            return Refuse(error, "screenshot " + Excerpt(rest) + ": " + shot.Message());
        return Outcome::Next;
    }
    if (command == "quit")
    {
        if (!arity(0, "quit"))
            return Outcome::Bad;
        return Outcome::Quit;
    }
    return Refuse(error, "unknown command \"" + Excerpt(command) + "\"");
}
} // namespace app
