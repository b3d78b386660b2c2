/*
 * Checks how command-line options become a Config, how that becomes the engine's configuration,
 * and how the asset, settings and documents paths are found. The parsing tests run on plain
 * argument lists; one clock test changes the process's time zone and puts it back. The path tests
 * build a small installation in a temporary folder and point XDG_DATA_HOME inside it, so that the
 * default documents folder falls there too.
 */
#include "app/Config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
engine::Result<app::Config> Parse(std::vector<std::string> args)
{
    return app::ParseCommandLine(args);
}

TEST(ConfigTest, DefaultsAreTheDriversDefaults)
{
    const auto config = Parse({});
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->headless);
    EXPECT_EQ(config->screenWidth, 640);
    EXPECT_EQ(config->screenHeight, 1136);
    EXPECT_EQ(config->model, "Desktop");
    EXPECT_EQ(config->platform, "Linux");
    EXPECT_EQ(config->store, engine::Store::None);
    EXPECT_FALSE(config->seed);
    EXPECT_FALSE(config->date);
}

TEST(ConfigTest, ReadsEveryOption)
{
    // Values are given both ways, as the next argument and after an equals sign, and two of them
    // contain a space.
    const auto config = Parse({"--headless", "--script",   "-",         "--docs",
                               "/tmp/d",     "--screen",   "1080x1920", "--model",
                               "iPad",       "--platform", "iPhone OS", "--store=google",
                               "--seed",     "42",         "--date",    "2024-02-29 23:59:58",
                               "--settings", "s.json",     "--assets",  "a"});
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->headless);
    EXPECT_EQ(config->script, "-");
    EXPECT_EQ(config->docs, "/tmp/d");
    EXPECT_EQ(config->screenWidth, 1080);
    EXPECT_EQ(config->screenHeight, 1920);
    EXPECT_EQ(config->model, "iPad");
    EXPECT_EQ(config->platform, "iPhone OS");
    EXPECT_EQ(config->store, engine::Store::Google);
    EXPECT_EQ(config->seed, 42u);
    ASSERT_TRUE(config->date);
    // 29 February is day 31 + 29 = 60, so the leap day itself must be accepted.
    EXPECT_EQ(config->date->dayOfYear, 60);
    EXPECT_EQ(config->date->hour, 23);
    EXPECT_EQ(config->settings, "s.json");
    EXPECT_EQ(config->assets, "a");
    EXPECT_TRUE(Parse({"--help"})->help);
    EXPECT_FALSE(config->verbose);
    EXPECT_TRUE(Parse({"--verbose"})->verbose);
    // --version stands alone, as --help does: nothing else needs to make sense.
    EXPECT_TRUE(Parse({"--version", "--headless"})->version);
    EXPECT_TRUE(app::MakeEngineConfig(*Parse({"--verbose"}), 0, 1).verbose);
}

TEST(ConfigTest, RefusesBadOptionsWithAClearMessage)
{
    // Each message needs only to contain the given fragment, so the wording around it may change.
    // The near misses matter: "0x100" has the right shape but no width, 2023 has no 29 February,
    // and hours end at 23.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--screen"}, "--screen needs a value"},
        {{"--screen", "640"}, "WIDTHxHEIGHT"},
        {{"--screen", "0x100"}, "WIDTHxHEIGHT"},
        {{"--screen", "-640x1136"}, "WIDTHxHEIGHT"},
        {{"--store", "amazon"}, "apple, google or none"},
        {{"--seed", "12a"}, "whole number"},
        {{"--seed", "-1"}, "whole number"},
        {{"--date", "2023-02-29 10:00:00"}, "YYYY-MM-DD HH:MM:SS"},
        {{"--date", "2023-01-01"}, "YYYY-MM-DD HH:MM:SS"},
        {{"--date", "2023-01-01 24:00:00"}, "YYYY-MM-DD HH:MM:SS"},
        {{"--script", "x"}, "only with --headless"},
        {{"--headless"}, "needs --script"},
        {{"--headless=yes", "--script", "-"}, "takes no value"},
        {{"--verbose=1"}, "takes no value"},
    };
    for (const auto& [args, message] : cases)
    {
        const auto parsed = Parse(args);
        EXPECT_FALSE(parsed) << args[0];
        EXPECT_NE(parsed.Message().find(message), std::string::npos) << parsed.Message();
    }
}

TEST(ConfigTest, ParsesDatesWithTheirDayOfYear)
{
    // 1 March is day 31 + 28 + 1 = 60 in 2023 and 31 + 29 + 1 = 61 in 2024.
    const std::pair<const char*, int> cases[] = {
        {"2023-01-01 00:00:00", 1},  {"2023-12-31 12:00:00", 365}, {"2024-12-31 12:00:00", 366},
        {"2023-03-01 00:00:00", 60}, {"2024-03-01 00:00:00", 61},
    };
    for (const auto& [text, day] : cases)
    {
        const auto date = app::ParseDate(text);
        ASSERT_TRUE(date) << text;
        EXPECT_EQ(date->dayOfYear, day) << text;
    }
}

TEST(ConfigTest, AGivenDateFixesTheEpochTimeToo)
{
    auto config = Parse({"--seed", "9", "--date", "2024-01-02 03:04:05"});
    ASSERT_TRUE(config);
    // 111 and 222 are the clock and the seed offered by the caller; the options override both
    // here, and the empty command line below lets both through.
    const auto cfg = app::MakeEngineConfig(*config, 111, 222);
    EXPECT_EQ(cfg.seed, 9u);
    // 2024-01-02 00:00:00 UTC is 1704153600, and 03:04:05 adds 11045 seconds: the given date is
    // counted as UTC.
    EXPECT_EQ(cfg.startEpochSeconds, 1704164645);
    ASSERT_TRUE(cfg.startLocal);
    EXPECT_EQ(cfg.startLocal->day, 2);
    const auto now = app::MakeEngineConfig(*Parse({}), 111, 222);
    EXPECT_EQ(now.seed, 222u);
    EXPECT_EQ(now.startEpochSeconds, 111);
    EXPECT_FALSE(now.startLocal);
}

TEST(ConfigTest, TheRealClockGivesItsOwnDayAtAnyDate)
{
    // Both beyond what a count of nanoseconds since 1970 holds (1677 ... 2262).
    struct Case
    {
        timespec now;
        int year, dayOfYear;
    };
    // 1600 is divisible by 400 and has a 29 February, so 1 March is day 61; 2300 is not and has
    // none, so it is day 60. The nanoseconds must not round the seconds up.
    const Case cases[] = {
        {{10418932800, 999999999}, 2300, 60}, // 2300-03-01 12:00 UTC
        {{-11670868800, 5}, 1600, 61},        // 1600-03-01 12:00 UTC, a leap year
        {{1704164645, 0}, 2024, 2},
    };
    const char* zone = std::getenv("TZ");
    // Copied, because setenv may invalidate the pointer getenv returned.
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.year);
        const auto cfg = app::MakeEngineConfigAt(*Parse({}), c.now);
        EXPECT_EQ(cfg.startEpochSeconds, c.now.tv_sec);
        engine::Clock clock(cfg.startEpochSeconds);
        EXPECT_EQ(clock.Local().year, c.year);
        EXPECT_EQ(clock.Local().dayOfYear, c.dayOfYear);
        // Advance counts milliseconds, so this is exactly one day.
        clock.Advance(86400.0 * 1000);
        EXPECT_EQ(clock.Local().dayOfYear, c.dayOfYear + 1) << "the next day is the next day";
    }
    // An unset zone and an empty one differ, so an unset one is removed again.
    if (zone)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

// Gives each test a fresh installation under a temporary root, and restores the environment
// afterwards.
class ResolvePathsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path() / "quillo-config-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        // An installed layout: bin/quillomat and share/quillomat/assets/settings.json.
        fs::create_directories(mRoot / "bin");
        fs::create_directories(mRoot / "share/quillomat/assets");
        std::ofstream(mRoot / "share/quillomat/assets/settings.json") << "{}";
        if (const char* xdg = std::getenv("XDG_DATA_HOME"))
            mOldXdg = xdg;
        // Keeps the default documents folder inside the temporary root.
        setenv("XDG_DATA_HOME", (mRoot / "data").c_str(), 1);
    }
    void TearDown() override
    {
        if (mOldXdg)
            setenv("XDG_DATA_HOME", mOldXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        // The error_code overload reports failure without throwing, so a failed clean-up does not
        // fail the test.
        fs::remove_all(mRoot, ignored);
    }
    fs::path mRoot;
    std::optional<std::string> mOldXdg;
};

TEST_F(ResolvePathsTest, FindsTheInstalledAssetsAndMakesTheDocumentsFolder)
{
    app::Config config;
    const auto status = app::ResolvePaths(config, mRoot / "bin/quillomat");
    ASSERT_TRUE(status) << status.Message();
    EXPECT_EQ(config.docs, mRoot / "data/quillomat");
    EXPECT_TRUE(fs::is_directory(config.docs));
    // Compared in canonical form, since the same folder may be reached through .. or a link.
    EXPECT_EQ(fs::canonical(config.assets), fs::canonical(mRoot / "share/quillomat/assets"));
    EXPECT_EQ(config.settings, config.assets / "settings.json");
}

TEST_F(ResolvePathsTest, PrefersTheBuildTreeAssetsBesideTheProgram)
{
    // SetUp already made the installed assets, so both places now exist and this one must win.
    fs::create_directories(mRoot / "assets");
    std::ofstream(mRoot / "assets/settings.json") << "{}";
    app::Config config;
    config.docs = mRoot / "docs/nested";
    const auto status = app::ResolvePaths(config, mRoot / "bin/quillomat");
    ASSERT_TRUE(status) << status.Message();
    EXPECT_EQ(fs::canonical(config.assets), fs::canonical(mRoot / "assets"));
    EXPECT_TRUE(fs::is_directory(mRoot / "docs/nested"));
}

TEST_F(ResolvePathsTest, SaysWhatIsMissing)
{
    app::Config config;
    // Nothing exists around this path, so no assets are found and the message must point to the
    // option that names them.
    const auto noAssets = app::ResolvePaths(config, mRoot / "elsewhere/bin/quillomat");
    EXPECT_FALSE(noAssets);
    EXPECT_NE(noAssets.Message().find("--assets"), std::string::npos) << noAssets.Message();

    // Cleared so that nothing from the failed call carries over.
    config = {};
    config.assets = mRoot / "share/quillomat/assets";
    config.settings = mRoot / "none.json";
    const auto noSettings = app::ResolvePaths(config, mRoot / "bin/quillomat");
    EXPECT_FALSE(noSettings);
    EXPECT_NE(noSettings.Message().find("settings"), std::string::npos) << noSettings.Message();
}
} // namespace
