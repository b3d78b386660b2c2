/*
 * Plays a script by turning its lines into touches, keys, application events and frames on the
 * engine. Run pulls lines from a ScriptInput, RunLine splits a line into words, and Command finds
 * the handler in a table and calls it. A handler answers with an Outcome or an error, and the
 * first error ends the run with status 2. Input is queued on the engine, so some handlers step
 * frames themselves, while down, move and up leave that to a later command. Commands about the
 * match go through DriverHooks, where an empty hook means that no match is on screen.
 */
#include "app/Driver.h"

#include "app/DriverHooks.h"
#include "app/Dump.h"
#include "app/NamedObjects.h"
#include "app/ScriptInput.h"
#include "app/ServiceCommand.h"

#include "engine/core/DecimalText.h"
#include "engine/system/Engine.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <tuple>
#include <utility>

namespace app
{
namespace
{
// Leaves the parsing to the engine; callers take an empty result as a bad argument and refuse the
// line.
std::optional<double> Number(const std::string& text)
{
    return engine::ParseDecimal(text);
}

// Accepts a decimal int only when it fills the whole text: "12" gives 12, while "12x", "+5", an
// empty text and a value too big for int give nothing.
std::optional<int> Whole(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it cannot use, so the end pointer has to be
    // checked as well as the error code.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Strips spaces and tabs only; a carriage return stays, which is why RunLine removes it first.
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
    // After("service  a  b", 1) skips the word up to position 7, then the gap, and returns "a  b"
    // from position 9. A line with too few words gives an empty string.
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
    // The text is longer than the cap here, so text[cut] exists. UTF-8 continuation bytes have the
    // top bits 10; the loop steps back over them to a lead byte. With a three-byte character at
    // 199 to 201, cut goes from 200 to 199 and the whole character is dropped.
    size_t cut = Driver::MAX_QUOTED;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "...";
}

// Returns a plain Error, which converts to a Status, a LineResult or a Result of a point, so
// helpers and handlers can share it.
engine::Error Refuse(std::string message)
{
    return engine::Error{std::move(message)};
}
} // namespace

Driver::Driver(engine::Engine& engine, std::function<void()> start, std::ostream& out, std::ostream& err)
    : mEngine(engine), mStart(std::move(start)), mOut(out), mErr(err)
{
}

void Driver::SetStop(std::function<bool()> stopRequested)
{
    // The parameter is empty after this move, so the engine must be given the member.
    mStopRequested = std::move(stopRequested);
    // A long wait checks it between frames.
    mEngine.SetInterrupt(mStopRequested);
}

int Driver::Run(std::istream& script)
{
    StreamScript input(script, MAX_LINE);
    return Run(input);
}

int Driver::Run(ScriptInput& script)
{
    std::string line;
    // The stop is asked about before a line is read. Blank and comment lines count too, so the
    // number in a message matches the line in the script.
    for (int number = 1; !Stopped(); ++number)
    {
        const ScriptInput::Got got = script.Next(line);
        if (got == ScriptInput::Got::End || got == ScriptInput::Got::Stopped)
            break;
        // An overlong line never reaches RunLine. It becomes a failed result here so that it is
        // reported and ends the run in the same way as a bad command.
        const LineResult ran = got == ScriptInput::Got::TooLong
                                   ? LineResult(Refuse("the line is longer than " + std::to_string(MAX_LINE) +
                                                       " characters: \"" + Excerpt(line) + "\""))
                                   : RunLine(line);
        if (!ran)
        {
            // Messages quote script text through Excerpt; this bounds what other parts add.
            std::string error = ran.Message();
            // With MAX_QUOTED at 200, a message may be 800 bytes long; a longer one is cut back to
            // 200 bytes plus the dots.
            if (error.size() > 4 * MAX_QUOTED)
                error = Excerpt(error);
            mErr << "quillomat: script line " << number << ": " << error << "\n" << std::flush;
            return 2;
        }
        if (*ran == Outcome::Quit)
            return 0;
    }
    return 0;
}

bool Driver::Stopped() const
{
    // Calling an empty std::function throws, so a driver without SetStop must fail the first test.
    return mStopRequested && mStopRequested();
}

void Driver::OneFrame()
{
    // Frames sit on the engine's 60 Hz grid from the start: the next frame's time comes from
    // the frame count through the engine's own formula, never from a sum of frame lengths
    // (k * 16.666666666666668 is an ulp off k * 1000 / 60 for some k).
    mEngine.StepTo(engine::Engine::FrameTime(mEngine.FrameCount() + 1));
}

// Takes two frames: the press and the release are queued separately, with a frame after each, so
// they do not fall into the same one.
void Driver::Tap(double x, double y)
{
    mEngine.QueueTouch(engine::Phase::Began, x, y);
    OneFrame();
    mEngine.QueueTouch(engine::Phase::Ended, x, y);
    OneFrame();
}

Driver::LineResult Driver::RunLine(const std::string& raw)
{
    std::string line = raw;
    // A script with CRLF line ends leaves a carriage return here. Without this, a blank line would
    // not count as empty and a screenshot's file name would end in that character.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#')
        return Outcome::Next;
    // The words are split for handlers that want separate arguments, while After keeps the raw
    // text. For "screenshot my  shot.png" args holds "my" and "shot.png", but rest is "my
    // shot.png".
    std::istringstream words(trimmed);
    std::string command;
    words >> command;
    std::vector<std::string> args;
    for (std::string w; words >> w;)
        args.push_back(w);
    return Command(command, args, After(trimmed, 1));
}

namespace
{
// Handlers call this before they index args, so a missing word becomes a usage message instead of
// a read past the end of the vector.
engine::Status Arity(const Driver::Call& call, size_t n, const char* form)
{
    if (call.args.size() == n)
        return {};
    return Refuse(std::string("usage: ") + form);
}

// The two arguments as a point in content units.
engine::Result<engine::Point> PointOf(const Driver::Call& call)
{
    // Needs two arguments to be present; the callers check that with Arity first.
    const auto px = Number(call.args[0]), py = Number(call.args[1]);
    if (!px || !py)
        return Refuse(call.command + " wants two numbers, X and Y in content units");
    return engine::Point{*px, *py};
}
} // namespace

Driver::LineResult Driver::Command(const std::string& command, const std::vector<std::string>& args,
                                   const std::string& rest)
{
    using Handler = LineResult (Driver::*)(const Call&);
    // Built once, on the first command. Commands that share a handler are told apart there by
    // call.command, so a new name for a shared handler also needs a case inside it.
    static const std::map<std::string, Handler, std::less<>> table = {
        {"start", &Driver::Start},       {"wait", &Driver::Wait},
        {"down", &Driver::TouchPhase},   {"move", &Driver::TouchPhase},
        {"up", &Driver::TouchPhase},     {"tap", &Driver::TapPoint},
        {"tap-line", &Driver::TapLine},  {"tap-button", &Driver::TapButton},
        {"alert", &Driver::PressAlert},  {"suspend", &Driver::AppEvent},
        {"resume", &Driver::AppEvent},   {"key", &Driver::Key},
        {"hover", &Driver::Hover},       {"service", &Driver::Service},
        {"position", &Driver::Position}, {"turn", &Driver::Turn},
        {"dump", &Driver::Dump},         {"screenshot", &Driver::Screenshot},
        {"quit", &Driver::Quit},
    };
    const auto it = table.find(command);
    if (it == table.end())
        return Refuse("unknown command \"" + Excerpt(command) + "\"");
    // Call holds references to strings owned by RunLine, so a handler must not keep it after
    // returning.
    const Call call{command, args, rest};
    return (this->*(it->second))(call);
}

Driver::LineResult Driver::Start(const Call& call)
{
    if (const engine::Status usage = Arity(call, 0, "start"); !usage)
        return usage.Failure();
    if (mStarted)
        return Refuse("start: the game has already started");
    // Set before the callback runs and never cleared, so a second start is refused even in a later
    // Run on the same Driver.
    mStarted = true;
    if (mStart)
        mStart();
    OneFrame();
    return Outcome::Next;
}

Driver::LineResult Driver::Wait(const Call& call)
{
    if (const engine::Status usage = Arity(call, 1, "wait MS"); !usage)
        return usage.Failure();
    const auto ms = Number(call.args[0]);
    if (!ms || *ms < 0)
        return Refuse("wait wants a number of milliseconds, 0 or more");
    // A wait cut short by a stop request still counts as done; Run notices the stop before it
    // reads another line.
    mEngine.Advance(*ms);
    return Outcome::Next;
}

Driver::LineResult Driver::TouchPhase(const Call& call)
{
    if (const engine::Status usage = Arity(call, 2, "down|move|up X Y"); !usage)
        return usage.Failure();
    const auto at = PointOf(call);
    if (!at)
        return at.Failure();
    // The table sends only down, move and up here, so the last case can only be up.
    const auto phase = call.command == "down"   ? engine::Phase::Began
                       : call.command == "move" ? engine::Phase::Moved
                                                : engine::Phase::Ended;
    // No frame runs here. The touch stays queued until a command that runs frames, so a drag needs
    // something like "wait 100" between its steps.
    mEngine.QueueTouch(phase, at->x, at->y);
    return Outcome::Next;
}

Driver::LineResult Driver::TapPoint(const Call& call)
{
    if (const engine::Status usage = Arity(call, 2, "tap X Y"); !usage)
        return usage.Failure();
    const auto at = PointOf(call);
    if (!at)
        return at.Failure();
    Tap(at->x, at->y);
    return Outcome::Next;
}

Driver::LineResult Driver::TapLine(const Call& call)
{
    if (const engine::Status usage = Arity(call, 1, "tap-line ID"); !usage)
        return usage.Failure();
    const auto id = Whole(call.args[0]);
    if (!id || *id < 1)
        return Refuse("tap-line wants a line id, 1 or more");
    const auto& lineCenter = DriverHooks::Get().lineCenter;
    if (!lineCenter)
        return Refuse("tap-line: no match on screen");
    // The hook itself may refuse the id, and its message is passed on.
    const auto centre = lineCenter(*id);
    if (!centre)
        return Refuse("tap-line: " + centre.Message());
    Tap(centre->first, centre->second);
    return Outcome::Next;
}

Driver::LineResult Driver::TapButton(const Call& call)
{
    if (const engine::Status usage = Arity(call, 1, "tap-button NAME"); !usage)
        return usage.Failure();
    auto* button = FindNamedObject(mEngine.GetStage(), call.args[0]);
    if (!button)
        return Refuse("tap-button: no button \"" + Excerpt(call.args[0]) + "\" on screen");
    // A popup's buttons are live while its window still grows: the release goes to the
    // button's centre as it is one frame later, so that a button which has moved out
    // from under the press point (the window scales about its own centre) still takes it.
    const uint64_t id = button->Id();
    // The name and id are kept instead of the pointer because the frame below may destroy the
    // button.
    const std::string name = call.args[0];
    auto centre = [](const engine::DisplayObject& object)
    {
        // The centre of the bounds as they are now: left 100 and width 40 give x 120.
        const engine::Bounds b = object.ContentBounds();
        return std::pair{b.left + b.width / 2, b.top + b.height / 2};
    };
    auto [x, y] = centre(*button);
    mEngine.QueueTouch(engine::Phase::Began, x, y);
    OneFrame();
    // Looks the button up afresh and compares ids, since another object may have taken the name.
    // If the button is gone or replaced, x and y keep the press point and the release goes there.
    if (auto* still = FindNamedObject(mEngine.GetStage(), name); still && still->Id() == id)
        std::tie(x, y) = centre(*still);
    mEngine.QueueTouch(engine::Phase::Ended, x, y);
    OneFrame();
    return Outcome::Next;
}

Driver::LineResult Driver::PressAlert(const Call& call)
{
    if (const engine::Status usage = Arity(call, 1, "alert N"); !usage)
        return usage.Failure();
    const auto n = Whole(call.args[0]);
    if (!n || *n < 1)
        return Refuse("alert wants a button number, 1 for the first");
    // Checked separately from Press so that a missing alert and a missing button give different
    // messages.
    if (!mEngine.GetAlerts().Top())
        return Refuse("alert: no alert on screen");
    if (!mEngine.GetAlerts().Press(*n))
        return Refuse("alert: the alert on screen has no button " + Excerpt(call.args[0]));
    return Outcome::Next;
}

Driver::LineResult Driver::AppEvent(const Call& call)
{
    if (const engine::Status usage = Arity(call, 0, "suspend | resume"); !usage)
        return usage.Failure();
    // Emitted directly, not queued like touches and keys; the frame that follows lets the game run
    // once after the event.
    mEngine.GetAppEvents().Emit(call.command == "suspend" ? engine::AppEvent::Suspend
                                                          : engine::AppEvent::Resume);
    OneFrame();
    return Outcome::Next;
}

Driver::LineResult Driver::Key(const Call& call)
{
    if (const engine::Status usage = Arity(call, 1, "key NAME | key Shift+NAME"); !usage)
        return usage.Failure();
    std::string name = call.args[0];
    bool shift = false;
    // The size test demands something after the prefix: "Shift+A" becomes A with shift set, while
    // a bare "Shift+" is looked up whole as a key name.
    if (const std::string prefix = "Shift+"; name.size() > prefix.size() && name.rfind(prefix, 0) == 0)
    {
        shift = true;
        name = name.substr(prefix.size());
    }
    const auto canonical = engine::Keys::CanonicalName(name);
    if (!canonical)
        return Refuse("key: no key named \"" + name + "\"");
    // Press and release get a frame each and carry the same shift flag.
    mEngine.QueueKey(engine::KeyEvent{engine::KeyPhase::Pressed, *canonical, shift, false});
    OneFrame();
    mEngine.QueueKey(engine::KeyEvent{engine::KeyPhase::Released, *canonical, shift, false});
    OneFrame();
    return Outcome::Next;
}

Driver::LineResult Driver::Hover(const Call& call)
{
    // Tested before Arity, because "none" is one word where a point needs two. The empty value
    // tells the engine that there is no pointer position.
    if (call.args.size() == 1 && call.args[0] == "none")
        mEngine.QueuePointer(std::nullopt);
    else
    {
        if (const engine::Status usage = Arity(call, 2, "hover X Y | hover none"); !usage)
            return usage.Failure();
        const auto at = PointOf(call);
        if (!at)
            return at.Failure();
        mEngine.QueuePointer(*at);
    }
    OneFrame();
    return Outcome::Next;
}

Driver::LineResult Driver::Service(const Call& call)
{
    if (call.args.empty())
        return Refuse("usage: service NAME ARGS");
    // call.rest still begins with the service name, so one more word is skipped: "NAME a  b"
    // passes on "a  b", and a name alone passes an empty string.
    if (const engine::Status taken = ApplyServiceCommand(call.args[0], After(call.rest, 1)); !taken)
        return Refuse(taken.Message());
    return Outcome::Next;
}

Driver::LineResult Driver::Position(const Call& call)
{
    if (const engine::Status usage = Arity(call, 2, "position LINES BOXES"); !usage)
        return usage.Failure();
    const auto& position = DriverHooks::Get().position;
    if (!position)
        return Refuse("position: no match on screen");
    // Both words go to the hook as raw text; judging their content is left to it.
    if (const engine::Status placed = position(call.args[0], call.args[1]); !placed)
        return Refuse("position: " + placed.Message());
    return Outcome::Next;
}

Driver::LineResult Driver::Turn(const Call& call)
{
    // The one accepted word is checked together with the count, so any other form gets the usage
    // message.
    if (call.args.size() != 1 || call.args[0] != "computer")
        return Refuse("usage: turn computer");
    const auto& turnComputer = DriverHooks::Get().turnComputer;
    if (!turnComputer)
        return Refuse("turn computer: no match on screen");
    if (const engine::Status passed = turnComputer(); !passed)
        return Refuse("turn computer: " + passed.Message());
    return Outcome::Next;
}

Driver::LineResult Driver::Dump(const Call& call)
{
    if (const engine::Status usage = Arity(call, 0, "dump"); !usage)
        return usage.Failure();
    // The flush lets a program that feeds the script through a pipe read the state before it sends
    // its next command.
    mOut << DumpState(mEngine) << "\n" << std::flush;
    return Outcome::Next;
}

Driver::LineResult Driver::Screenshot(const Call& call)
{
    // Uses rest and not args, so a file name with spaces stays in one piece; that is also why the
    // words are not counted.
    if (call.rest.empty())
        return Refuse("usage: screenshot FILE");
    if (const engine::Status shot = mEngine.Screenshot(call.rest); !shot)
        return Refuse("screenshot " + Excerpt(call.rest) + ": " + shot.Message());
    return Outcome::Next;
}

Driver::LineResult Driver::Quit(const Call& call)
{
    if (const engine::Status usage = Arity(call, 0, "quit"); !usage)
        return usage.Failure();
    // Run turns this outcome into status 0 without reading further lines.
    return Outcome::Quit;
}
} // namespace app
