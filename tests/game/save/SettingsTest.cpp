/*
 * Feeds the settings singleton files that are too large, too deep, not files at all and exactly at
 * the size cap. Each refusal must give its own message. Load and Unload bracket every test because
 * the settings are shared by the whole process.
 */
#include "game/save/Settings.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test
{
  protected:
    void SetUp() override { game::Settings::Load(); }
    void TearDown() override { game::Settings::Unload(); }
    // The outcome; `error` gets the refusal's message.
    bool LoadFile(const fs::path& file, std::string* error)
    {
        const engine::Status loaded = game::Settings::Get().LoadFile(file);
        *error = loaded.Message();
        return bool(loaded);
    }
    testsupport::TempDir mDir{"quillo-settings"};
};

TEST_F(SettingsTest, AFileOverTheCapOrTooDeepIsRefusedUnreadAndLeftWhereItIs)
{
    const fs::path file = mDir.Path() / "settings.json";
    // 200 MB that cost a few blocks on disk: read whole, it once took three times that.
    {
        std::ofstream(file) << R"({"push":{"appId":"x"},"pad":")";
    }
    // Extending the file leaves a hole instead of written data. The stream above is already
    // closed, so its text is on disk first.
    fs::resize_file(file, 200ull * 1024 * 1024);
    std::string error;
    EXPECT_FALSE(LoadFile(file, &error));
    EXPECT_NE(error.find("is larger than 1048576 bytes"), std::string::npos) << error;
    EXPECT_EQ(game::Settings::Get().String("push.appId"), "") << "the defaults stay";
    EXPECT_EQ(fs::file_size(file), 200ull * 1024 * 1024) << "a settings file is the player's: never moved";

    // About 200 KB, well under the size cap, so only the nesting check can refuse it.
    std::ofstream(file, std::ios::trunc)
        << "{\"a\":" << std::string(100000, '[') << std::string(100000, ']') << "}";
    EXPECT_FALSE(LoadFile(file, &error));
    EXPECT_NE(error.find("is not a JSON object of at most 64 levels"), std::string::npos) << error;

    fs::remove(file);
    fs::create_directory(file);
    EXPECT_FALSE(LoadFile(file, &error));
    EXPECT_NE(error.find("cannot open settings file"), std::string::npos) << error;

    // Just under the cap is read.
    const std::string head = R"({"push":{"appId":"x"},"pad":")";
    fs::remove(file);
    // The 2 accounts for the closing quote and brace, making the file exactly MAX_BYTES long: the
    // cap itself is still accepted.
    std::ofstream(file) << head << std::string(game::Settings::MAX_BYTES - head.size() - 2, ' ') << "\"}";
    ASSERT_EQ(fs::file_size(file), game::Settings::MAX_BYTES);
    EXPECT_TRUE(LoadFile(file, &error)) << error;
    EXPECT_EQ(game::Settings::Get().String("push.appId"), "x");
}
} // namespace
