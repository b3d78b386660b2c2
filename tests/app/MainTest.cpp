#include "app/Config.h"

#include "support/DumpSchema.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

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
        // Whatever dumps the program printed keep the dump's shape.
        if (r.out.find('{') != std::string::npos)
        {
            const auto problems = testsupport::DumpSchema::Get().ProblemsOfRun(r.out);
            EXPECT_TRUE(problems.empty()) << testsupport::Listed(problems);
        }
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

    const std::string desktop = Read(prefix / "share/applications/example.quillomat.Quillomat.desktop");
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

TEST_F(MainTest, AScriptThatIsAFolderIsAnError)
{
    fs::create_directories(mDir / "scripts");
    const auto r = Run("--headless " + Docs() + " --script '" + (mDir / "scripts").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
}

// A copy of the program reading its script from a pipe, so that the test decides when it
// goes on. Ends it with SIGKILL if it is still running when the object goes.
class RunningCopy
{
  public:
    RunningCopy(const std::vector<std::string>& args)
    {
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        mPid = ::fork();
        if (mPid == 0)
        {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            for (int fd : {in[0], in[1], out[0], out[1], null})
                ::close(fd);
            // As started from a terminal, whatever the test runner ignores.
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            std::vector<char*> argv;
            const std::string program = Program().string();
            argv.push_back(const_cast<char*>(program.c_str()));
            for (const auto& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        mIn = in[1];
        mOut = out[0];
    }
    ~RunningCopy()
    {
        if (mPid > 0 && !mDone)
        {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
        if (mIn >= 0)
            ::close(mIn);
        if (mOut >= 0)
            ::close(mOut);
    }
    void Send(const std::string& text)
    {
        ASSERT_EQ(::write(mIn, text.data(), text.size()), (ssize_t)text.size());
    }
    // Reads up to the next line break of the program's output.
    std::string Line()
    {
        std::string line;
        char c = 0;
        while (::read(mOut, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }
    void Signal(int signal) { ::kill(mPid, signal); }
    // The exit status, or -1 when it did not end by itself within a minute (a hang).
    int Wait()
    {
        for (int i = 0; i < 6000; ++i)
        {
            int status = 0;
            if (::waitpid(mPid, &status, WNOHANG) == mPid)
            {
                mDone = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            }
            ::usleep(10000);
        }
        return -1;
    }

  private:
    pid_t mPid = -1;
    int mIn = -1, mOut = -1;
    bool mDone = false;
};

TEST_F(MainTest, StopSignalsEndAHeadlessRunPromptlyWithTheSaveWhole)
{
    const std::string docs = (mDir / "docs").string();
    struct Case
    {
        int signal;
        const char* script; // what the copy is busy with when the signal comes
    };
    const Case cases[] = {
        {SIGTERM, "wait 1e12\n"}, {SIGINT, "wait 1e12\n"}, {SIGTERM, ""}, // blocked reading the next line
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + " during \"" + c.script + "\"");
        RunningCopy copy({"--headless", "--docs", docs, "--seed", "1", "--script", "-"});
        copy.Send("start\ntap-button easy\nwait 3000\ndump\n");
        ASSERT_NE(copy.Line().find("\"scene\":\"game\""), std::string::npos);
        copy.Send(c.script);
        copy.Signal(c.signal);
        EXPECT_EQ(copy.Wait(), 128 + c.signal);
        std::ifstream save(mDir / "docs" / "quillomat.txt");
        EXPECT_TRUE(nlohmann::json::parse(save, nullptr, false).is_object());
    }
}

TEST_F(MainTest, ASecondCopyOnTheSameDocumentsFolderSaysSoAndLeavesTheSaveAlone)
{
    const std::string docs = (mDir / "docs").string();
    RunningCopy first({"--headless", "--docs", docs, "--seed", "1", "--script", "-"});
    first.Send("start\ndump\n");
    ASSERT_FALSE(first.Line().empty());
    const std::string before = Read(mDir / "docs" / "quillomat.txt");

    const auto second = Run("--headless " + Docs() + " --script -", "start\ntap-button easy\nwait 200000\n");
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another copy of the game is running"), std::string::npos) << second.err;
    EXPECT_EQ(Read(mDir / "docs" / "quillomat.txt"), before);

    // Once the first has ended, the folder is free again.
    first.Send("quit\n");
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(Run("--headless " + Docs() + " --script -", "start\n").status, 0);
}
TEST_F(MainTest, AnOddThingAtTheLockNameNeverLetsTwoCopiesRun)
{
    const fs::path docs = mDir / "docs";
    for (const char* what : {"a folder", "a dangling link"})
    {
        SCOPED_TRACE(what);
        fs::remove_all(docs);
        fs::create_directories(docs);
        if (std::string(what) == "a folder")
            fs::create_directories(docs / "quillomat.lock" / "inside");
        else
            fs::create_symlink(mDir / "nowhere", docs / "quillomat.lock");
        RunningCopy first({"--headless", "--docs", docs.string(), "--seed", "1", "--script", "-"});
        first.Send("start\ndump\n");
        ASSERT_FALSE(first.Line().empty());
        const auto second = Run("--headless " + Docs() + " --script -", "start\n");
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.err.find("another copy of the game is running"), std::string::npos) << second.err;
        EXPECT_TRUE(fs::exists(fs::symlink_status(docs / "quillomat.lock.damaged")));
        first.Send("quit\n");
        EXPECT_EQ(first.Wait(), 0);
    }
}

TEST_F(MainTest, AScreenshotThatCannotBeWrittenEndsTheRunWithStatus2)
{
    // /dev/full takes the open and every buffered write; the data fails only at the flush.
    const auto run = Run("--headless " + Docs() + " --script -", "start\nscreenshot /dev/full\ndump\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("script line 2: screenshot /dev/full"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << "the run stopped at the failed line";
}
} // namespace
