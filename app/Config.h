#pragma once

#include "engine/core/Clock.h"
#include "engine/system/Engine.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app
{
// The command line of the game:
//   quillomat [--headless --script FILE|-] [--docs DIR] [--screen WxH] [--model NAME]
//             [--headless --contact-sheet FILE.png] [--platform NAME] [--store apple|google|none] [--seed N]
//             [--date "YYYY-MM-DD HH:MM:SS"] [--settings FILE] [--assets DIR] [--verbose]
//             [--version] [--help]
// Options take their value as the next argument or after "=" (--seed=7).
struct Config
{
    bool help = false;
    bool version = false; // print the version and stop
    bool verbose = false; // the diagnostic console lines and the sound libraries' own messages
    bool headless = false;
    std::string script;                 // a file, or "-" for standard input; empty in the window
    std::filesystem::path contactSheet; // headless, in place of a script: the contact sheet's file
    std::filesystem::path docs;         // empty: the default documents folder
    std::filesystem::path assets;       // empty: found beside the executable
    std::filesystem::path settings;     // empty: the shipped settings file of the asset tree
    int screenWidth = 640;              // device pixels, portrait
    int screenHeight = 1136;
    std::string model = "Desktop";
    std::string platform = "Linux";
    engine::Store store = engine::Store::None;
    std::optional<uint64_t> seed;          // empty: from the clock
    std::optional<engine::LocalDate> date; // empty: now
};

// Parses the arguments after the program name. Fails for an unknown option, a missing or
// malformed value, or --script or --contact-sheet without --headless (and --headless with
// neither, or with both).
engine::Result<Config> ParseCommandLine(const std::vector<std::string>& args);

// "YYYY-MM-DD HH:MM:SS" as a valid calendar date and time, with its day of the year.
std::optional<engine::LocalDate> ParseDate(const std::string& text);

// The settings file name inside the asset tree (copied there by the build).
inline constexpr const char* SETTINGS_FILE = "settings.json";

// Fills in the folders and files left empty: the documents folder ($XDG_DATA_HOME/quillomat,
// else ~/.local/share/quillomat; created if missing, as is a --docs folder), the asset tree
// (<exe dir>/../assets, then <exe dir>/../share/quillomat/assets) and the settings file.
// Fails when one of them cannot be found or made.
engine::Status ResolvePaths(Config& config, const std::filesystem::path& executable);

// The engine configuration for this command line; `nowEpochSeconds` and `clockSeed` stand
// for the real clock where --date and --seed were not given.
engine::EngineConfig MakeEngineConfig(const Config& config, int64_t nowEpochSeconds, uint64_t clockSeed);
// The same for a reading of the real clock (CLOCK_REALTIME). Whole seconds carry the time, so
// any date the system clock can hold gives its own day (no nanosecond count to overflow).
engine::EngineConfig MakeEngineConfigAt(const Config& config, const timespec& now);

std::string Usage();
// "quillomat VERSION", the project's version.
std::string VersionLine();
} // namespace app
