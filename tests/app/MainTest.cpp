#include "app/Config.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
// The built program, beside the asset tree of the build (build/app/quillomat).
fs::path Program()
{
    return fs::path(QUILLO_ASSET_DIR) / ".." / "app" / "quillomat";
}

struct Result
{
    int status = -1;
    std::string out, err;
};

class MainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!fs::exists(Program()))
            GTEST_SKIP() << Program() << " is not built";
        std::string pattern = (fs::temp_directory_path() / "quillo-main-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!mDir.empty())
            fs::remove_all(mDir, ignored);
    }
    static std::string Read(const fs::path& file)
    {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the program with the arguments (already quoted for the shell) and the script on
    // standard input.
    Result Run(const std::string& args, const std::string& input = "")
    {
        std::ofstream(mDir / "in.txt") << input;
        const std::string command = "'" + Program().string() + "' " + args + " < '" +
                                    (mDir / "in.txt").string() + "' > '" + (mDir / "out.txt").string() +
                                    "' 2> '" + (mDir / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Read(mDir / "out.txt");
        r.err = Read(mDir / "err.txt");
        return r;
    }
    std::string Docs() { return "--docs '" + (mDir / "docs").string() + "'"; }

    fs::path mDir;
};

TEST_F(MainTest, HeadlessStartAndDumpOnAFullHdScreen)
{
    const auto r = Run("--headless --screen 1080x1920 --seed 3 " + Docs() + " --script -", "start\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"content\":[800,1423]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"hd\":true"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_directory(mDir / "docs"));
}

TEST_F(MainTest, ScriptFromAFile)
{
    std::ofstream(mDir / "script.txt") << "start\nwait 500\ndump\nquit\n";
    const auto r = Run("--headless " + Docs() + " --script '" + (mDir / "script.txt").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"scene\":\"menu\""), std::string::npos) << r.out;
    EXPECT_EQ(Run("--headless " + Docs() + " --script '" + (mDir / "none.txt").string() + "'").status, 2);
}

TEST_F(MainTest, ExitStatusTwoForBadOptionsAndBadLines)
{
    auto r = Run("--screen big");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--screen"), std::string::npos) << r.err;
    r = Run("--headless " + Docs() + " --script -", "start\n\nfly away\ndump\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("script line 3"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    r = Run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_NE(r.out.find("--version"), std::string::npos);
}

TEST_F(MainTest, VersionIsOneLineOnStandardOutput)
{
    const auto r = Run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, app::VersionLine() + "\n");
    EXPECT_EQ(r.out.rfind("quillomat 1.", 0), 0u) << r.out;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST_F(MainTest, TheWindowBuildWithoutADisplaySaysHowToRunHeadless)
{
    const std::string command = "DISPLAY= WAYLAND_DISPLAY= '" + Program().string() + "' " + Docs() + " 2> '" +
                                (mDir / "err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    const std::string err = Read(mDir / "err.txt");
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless --script FILE"), std::string::npos) << err;
}
// What `cmake --install` lays out is a program that runs where it lands: the binary, the asset
// tree it finds beside itself, the desktop entry and the icon in every hicolor size.
TEST_F(MainTest, InstallLaysOutAProgramThatRunsFromItsPrefix)
{
    const fs::path prefix = mDir / "prefix";
    const std::string install = "cmake --install '" + (fs::path(QUILLO_ASSET_DIR) / "..").string() +
                                "' --prefix '" + prefix.string() + "' > '" + (mDir / "install.txt").string() +
                                "' 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << Read(mDir / "install.txt");

    const std::string desktop = Read(prefix / "share/applications/quillomat.desktop");
    for (const char* line : {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Quillomat\n",
                             "\nExec=quillomat\n", "\nIcon=quillomat\n", "\nCategories=Game;BoardGame;\n"})
        EXPECT_NE(desktop.find(line), std::string::npos) << line;
    for (const int size : {16, 32, 48, 64, 128, 256, 512})
    {
        const std::string n = std::to_string(size);
        const fs::path icon = prefix / ("share/icons/hicolor/" + n + "x" + n + "/apps/quillomat.png");
        SDL_Surface* image = IMG_Load(icon.c_str());
        ASSERT_NE(image, nullptr) << icon;
        EXPECT_EQ(image->w, size);
        EXPECT_EQ(image->h, size);
        SDL_FreeSurface(image);
    }

    const fs::path program = prefix / "bin/quillomat";
    const std::string run = "'" + program.string() + "' --headless " + Docs() + " --script - < '" +
                            (mDir / "in.txt").string() + "' > '" + (mDir / "out.txt").string() + "' 2>&1";
    std::ofstream(mDir / "in.txt") << "start\ndump\n";
    EXPECT_EQ(std::system(run.c_str()), 0) << Read(mDir / "out.txt");
    EXPECT_NE(Read(mDir / "out.txt").find("\"scene\":\"menu\""), std::string::npos) << Read(mDir / "out.txt");
}
} // namespace
