/*
 * Turns the program's arguments into the configuration the engine starts from. ParseCommandLine
 * fills a Config and leaves paths that were not given empty, ResolvePaths replaces those with
 * defaults found from the environment and the executable's place, and MakeEngineConfig copies the
 * result over. ResolvePaths therefore has to run before MakeEngineConfig, which takes the paths as
 * they stand. Bad input comes back as an error with a message for the player, and the clock is
 * passed in as an argument instead of being read here.
 */
#include "app/Config.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>

namespace app
{
namespace
{
// Whole decimal digits only: no sign, no spaces, no trailing text.
std::optional<uint64_t> ParseUnsigned(const std::string& text, uint64_t max)
{
    // 20 digits are enough for the largest uint64_t, 18446744073709551615. The limit is on
    // characters, so a longer text is refused even if it is only padded with leading zeros.
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests value * 10 + digit > max without computing it, so nothing can overflow. With max
        // 16384 and value 1638, digit 4 gives a limit of 16380 / 10 = 1638 and passes, while digit
        // 5 gives 16379 / 10 = 1637 and is refused. `max` must be at least 9, or max - digit would
        // wrap around.
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// WIDTHxHEIGHT in pixels.
std::optional<std::pair<int, int>> ParseScreen(const std::string& text)
{
    // Splits at the first 'x': "640x1136" gives "640" and "1136". A second 'x' stays in the height
    // and fails there as a non-digit, and a missing side is an empty text, which ParseUnsigned
    // refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    // A screen larger than this is certainly a typing error, and keeps the arithmetic small.
    constexpr uint64_t MAX_PIXELS = 16384;
    const auto w = ParseUnsigned(text.substr(0, x), MAX_PIXELS);
    const auto h = ParseUnsigned(text.substr(x + 1), MAX_PIXELS);
    // ParseUnsigned accepts 0, so a screen without width or height has to be refused here.
    if (!w || !h || *w == 0 || *h == 0)
        return std::nullopt;
    return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

// A relative XDG_DATA_HOME is passed over as if unset, so the folder does not depend on where the
// game was started from. An empty result means that neither variable helped; ResolvePaths turns it
// into an error.
std::filesystem::path DefaultDocuments()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "quillomat";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quillomat";
    return {};
}

bool IsDirectory(const std::filesystem::path& p)
{
    // With an error code the call does not throw for a path that cannot be examined; such a path
    // counts as no directory.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}
} // namespace

std::optional<engine::LocalDate> ParseDate(const std::string& text)
{
    // Exactly "YYYY-MM-DD HH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    // The length test above guarantees that each position exists. ParseUnsigned also keeps signs
    // and spaces out of the fields; 9999 is simply the most four digits can hold, and the real
    // ranges are checked below.
    auto field = [&](size_t pos, size_t len) { return ParseUnsigned(text.substr(pos, len), 9999); };
    const auto y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2),
               s = field(17, 2);
    if (!y || !mo || !d || !h || !mi || !s)
        return std::nullopt;
    using namespace std::chrono;
    // Building an impossible date is allowed and goes unnoticed until ok() is asked: 2023-02-29 is
    // refused there, 2024-02-29 passes.
    const year_month_day ymd{year{static_cast<int>(*y)}, month{static_cast<unsigned>(*mo)},
                             day{static_cast<unsigned>(*d)}};
    // ok() covers only the calendar part, so the time of day is checked by hand. Second 60 is
    // refused.
    if (!ymd.ok() || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    engine::LocalDate date;
    date.year = static_cast<int>(*y);
    date.month = static_cast<int>(*mo);
    date.day = static_cast<int>(*d);
    date.hour = static_cast<int>(*h);
    date.minute = static_cast<int>(*mi);
    date.second = static_cast<int>(*s);
    const sys_days first{year_month_day{ymd.year(), January, day{1}}};
    // The difference counts from 0 on 1 January, hence the + 1: 2024-03-01 is 31 + 29 = 60 days
    // after it and so day 61.
    date.dayOfYear = static_cast<int>((sys_days{ymd} - first).count()) + 1;
    return date;
}

engine::Result<Config> ParseCommandLine(const std::vector<std::string>& args)
{
    Config config;
    // Arguments are read from left to right and the first bad one ends the parse. When an option
    // is repeated, its later value replaces the earlier one.
    for (size_t i = 0; i < args.size(); ++i)
    {
        std::string option = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so --docs=/a=b gives the value "/a=b". An argument without
        // the leading "--" is left whole.
        if (const size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos)
        {
            inlineValue = option.substr(eq + 1);
            option = option.substr(0, eq);
        }
        // Moves `i` past the argument it takes, so that the loop does not read the value as an
        // option; call it once per option. The next argument is taken whatever it looks like,
        // which is how "-" gets through as a script name.
        auto value = [&]() -> engine::Result<std::string>
        {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 < args.size())
                return args[++i];
            return engine::Error{option + " needs a value"};
        };
        // Refuses --headless=no and the like, which would otherwise switch the option on.
        auto flag = [&]() -> engine::Status
        {
            if (inlineValue)
                return engine::Error{option + " takes no value"};
            return {};
        };
        if (option == "--help" || option == "-h")
        {
            if (const engine::Status flagged = flag(); !flagged)
                return flagged.Failure();
            config.help = true;
        }
        else if (option == "--version" || option == "--verbose")
        {
            if (const engine::Status flagged = flag(); !flagged)
                return flagged.Failure();
            (option == "--version" ? config.version : config.verbose) = true;
        }
        else if (option == "--headless")
        {
            if (const engine::Status flagged = flag(); !flagged)
                return flagged.Failure();
            config.headless = true;
        }
        else if (option == "--script")
        {
            const auto given = value();
            if (!given)
                return given.Failure();
            const std::string& v = *given;
            // An empty text can still arrive, as in --script=. In Config an empty name means "not
            // given", so letting it through would lose the option silently; the path options below
            // refuse it for the same reason.
            if (v.empty())
                return engine::Error{"--script needs a file name, or - for standard input"};
            config.script = v;
        }
        else if (option == "--contact-sheet")
        {
            const auto given = value();
            if (!given)
                return given.Failure();
            const std::string& v = *given;
            if (v.empty())
                return engine::Error{"--contact-sheet needs a file name"};
            config.contactSheet = v;
        }
        else if (option == "--docs" || option == "--assets" || option == "--settings")
        {
            const auto given = value();
            if (!given)
                return given.Failure();
            const std::string& v = *given;
            if (v.empty())
                return engine::Error{option + " needs a path"};
            (option == "--docs" ? config.docs : option == "--assets" ? config.assets : config.settings) = v;
        }
        else if (option == "--screen")
        {
            const auto given = value();
            if (!given)
                return given.Failure();
            const std::string& v = *given;
            const auto screen = ParseScreen(v);
            if (!screen)
                return engine::Error{"--screen wants WIDTHxHEIGHT in pixels, e.g. 640x1136, not \"" + v +
                                     "\""};
            std::tie(config.screenWidth, config.screenHeight) = *screen;
        }
        else if (option == "--model" || option == "--platform")
        {
            const auto given = value();
            if (!given)
                return given.Failure();
            const std::string& v = *given;
            if (v.empty())
                return engine::Error{option + " needs a name"};
            (option == "--model" ? config.model : config.platform) = v;
        }
        else if (option == "--store")
        {
            const auto given = value();
            if (!given)
                return given.Failure();
            const std::string& v = *given;
            if (v == "apple")
                config.store = engine::Store::Apple;
            else if (v == "google")
                config.store = engine::Store::Google;
            else if (v == "none")
                config.store = engine::Store::None;
            else
                return engine::Error{"--store wants apple, google or none, not \"" + v + "\""};
        }
        else if (option == "--seed")
        {
            const auto given = value();
            if (!given)
                return given.Failure();
            const std::string& v = *given;
            // The whole 64-bit range is allowed. Seed 0 is a real seed too, because the optional,
            // not the number, tells whether one was given.
            const auto seed = ParseUnsigned(v, UINT64_MAX);
            if (!seed)
                return engine::Error{"--seed wants a whole number, not \"" + v + "\""};
            config.seed = *seed;
        }
        else if (option == "--date")
        {
            const auto given = value();
            if (!given)
                return given.Failure();
            const std::string& v = *given;
            // A failed parse leaves the optional empty, which would mean "now", so it has to be
            // caught before the loop goes on.
            config.date = ParseDate(v);
            if (!config.date)
                return engine::Error{"--date wants \"YYYY-MM-DD HH:MM:SS\", not \"" + v + "\""};
        }
        else
            return engine::Error{"unknown option \"" + args[i] + "\""};
    }
    // Help and version skip the checks on combinations, so --help --headless works without a
    // script. A malformed option anywhere on the line has already failed by now.
    if (config.help || config.version)
        return config;
    // These checks wait until all arguments are read, so that --script FILE --headless is as good
    // as the other order. After them a headless run has exactly one of script and contact sheet,
    // and a window run has neither.
    if (!config.script.empty() && !config.headless)
        return engine::Error{"--script runs only with --headless"};
    if (!config.contactSheet.empty() && !config.headless)
        return engine::Error{"--contact-sheet runs only with --headless"};
    if (!config.contactSheet.empty() && !config.script.empty())
        return engine::Error{"--contact-sheet and --script are separate runs; give one of them"};
    if (config.headless && config.script.empty() && config.contactSheet.empty())
        return engine::Error{"--headless needs --script FILE (or --script - to read standard input)"};
    return config;
}

// The settings file is looked up last because its default lies inside the asset folder. An error
// can leave `config` partly filled in.
engine::Status ResolvePaths(Config& config, const std::filesystem::path& executable)
{
    std::error_code ec;
    if (config.docs.empty())
    {
        config.docs = DefaultDocuments();
        if (config.docs.empty())
            return engine::Error{"no documents folder: set HOME or XDG_DATA_HOME, or give --docs DIR"};
    }
    // A folder that cannot be made is no reason not to play: the game then keeps its progress
    // in memory and says so (engine::FolderAccess, at the start of the run).
    std::filesystem::create_directories(config.docs, ec);

    if (config.assets.empty())
    {
        // For /opt/q/bin/quillomat the candidates are /opt/q/bin/../assets and
        // /opt/q/bin/../share/quillomat/assets; the first that is a directory wins.
        const auto exeDir = executable.parent_path();
        for (const auto& candidate :
             {exeDir / ".." / "assets", exeDir / ".." / "share" / "quillomat" / "assets"})
            if (IsDirectory(candidate))
            {
                // Tidies the ".." out of the path. On an error the call returns an empty path,
                // which would read as "not found" below, so the candidate is put back as it was.
                config.assets = std::filesystem::weakly_canonical(candidate, ec);
                if (ec)
                    config.assets = candidate;
                break;
            }
        if (config.assets.empty())
            return engine::Error{"cannot find the game's assets beside " + exeDir.string() +
                                 " (looked in ../assets and ../share/quillomat/assets); give --assets DIR"};
    }
    else if (!IsDirectory(config.assets))
        return engine::Error{"--assets " + config.assets.string() + " is not a folder"};

    if (config.settings.empty())
        config.settings = config.assets / SETTINGS_FILE;
    // Applies to a file named with --settings as well as to the default one. A folder of that name
    // does not pass.
    if (!std::filesystem::is_regular_file(config.settings, ec))
        return engine::Error{"cannot find the settings file " + config.settings.string()};
    return {};
}

engine::EngineConfig MakeEngineConfig(const Config& config, int64_t nowEpochSeconds, uint64_t clockSeed)
{
    engine::EngineConfig cfg;
    cfg.headless = config.headless;
    cfg.screenWidth = config.screenWidth;
    cfg.screenHeight = config.screenHeight;
    cfg.assetDir = config.assets;
    cfg.documentsDir = config.docs;
    cfg.model = config.model;
    cfg.platform = config.platform;
    cfg.store = config.store;
    // The clock's seed is only the fallback; a given 0 is used as it is.
    cfg.seed = config.seed.value_or(clockSeed);
    cfg.startEpochSeconds = nowEpochSeconds;
    if (config.date)
    {
        // Left unset without --date, when only the epoch time above is passed on.
        cfg.startLocal = config.date;
        // A given date fixes the epoch time too (taken as UTC), so a run is reproducible
        // on any machine whatever its time zone.
        using namespace std::chrono;
        const auto& d = *config.date;
        // The date must be a valid one, as ParseDate makes sure; it is not checked again here.
        // Converting it to sys_days gives the number of days since 1970-01-01.
        const sys_days days{year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)},
                                           day{static_cast<unsigned>(d.day)}}};
        // Replaces the clock's time set above. 1970-01-02 01:00:01 gives 1 * 86400 + 3600 + 0 + 1
        // = 90001. The LL factors keep the sum in 64 bits, which later dates need.
        cfg.startEpochSeconds =
            days.time_since_epoch().count() * 86400LL + d.hour * 3600LL + d.minute * 60LL + d.second;
    }
    cfg.windowTitle = "Quillomat";
    cfg.windowIcon = "icons/hicolor/256x256/apps/quillomat.png";
    cfg.verbose = config.verbose;
    return cfg;
}

engine::EngineConfig MakeEngineConfigAt(const Config& config, const timespec& now)
{
    // Unsigned arithmetic wraps by definition: the seed only has to differ between runs.
    const uint64_t seed =
        static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
    // The nanoseconds go into the seed alone; the start time is whole seconds.
    return MakeEngineConfig(config, static_cast<int64_t>(now.tv_sec), seed);
}

// The defaults are written out by hand here, so a change to Config's initial values (640x1136,
// Desktop, Linux, none) or to the lookup in DefaultDocuments has to be repeated in this text.
std::string Usage()
{
    return "Usage: quillomat [options]\n"
           "       quillomat --headless --script FILE|- [options]\n"
           "       quillomat --headless --contact-sheet FILE.png [options]\n"
           "\n"
           "  --headless          run with no window and no sound, on a virtual clock\n"
           "  --script FILE|-     the driver script to play (- reads standard input)\n"
           "  --contact-sheet FILE.png  draw every image and atlas frame on pages of the\n"
           "                      screen's size, written as FILE-1.png, FILE-2.png, ...\n"
           "  --docs DIR          documents folder (default $XDG_DATA_HOME/quillomat or\n"
           "                      ~/.local/share/quillomat)\n"
           "  --screen WxH        device screen in pixels, portrait (default 640x1136)\n"
           "  --model NAME        device model name (default Desktop)\n"
           "  --platform NAME     platform name (default Linux)\n"
           "  --store NAME        apple | google | none (default none)\n"
           "  --seed N            seed of the random generator (default: from the clock)\n"
           "  --date \"YYYY-MM-DD HH:MM:SS\"  local date and time at the start (default: now)\n"
           "  --settings FILE     settings file (default: the shipped one)\n"
           "  --assets DIR        asset folder (default: found beside the program)\n"
           "  --verbose           print the game's diagnostic lines and the sound system's\n"
           "                      messages (the window only; the driver logs them anyway)\n"
           "  --version           print the version and stop\n"
           "  --help              this text\n";
}

std::string VersionLine()
{
    // The std::string on the left is what makes + join text; two plain literals cannot be added.
    return std::string("quillomat ") + QUILLO_VERSION;
}
} // namespace app
