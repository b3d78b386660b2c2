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
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
        // The lock kept outside the documents folder goes here, not into the machine's own.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
            mRuntime = runtime;
        fs::create_directory(mDir / "runtime");
        fs::permissions(mDir / "runtime", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", (mDir / "runtime").c_str(), 1);
    }
    void TearDown() override
    {
        if (mRuntime)
            ::setenv("XDG_RUNTIME_DIR", mRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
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
    std::optional<std::string> mRuntime; // XDG_RUNTIME_DIR as it was
};

TEST_F(MainTest, HeadlessStartAndDumpOnAFullHdScreen)
{
    const auto r = Run("--headless --screen 1080x1920 --seed 3 " + Docs() + " --script -", "start\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The content is 800 units wide here, and 1920 * 800 / 1080 is 1422.2; the expected height is
    // the next whole number up.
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
    // rfind with position 0 can match only at the start, so this tests a prefix.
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
    // On Linux a folder can be opened for reading and fails only at the read, so without a check
    // of its own it could pass for an empty script.
    const auto r = Run("--headless " + Docs() + " --script '" + (mDir / "scripts").string() + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
}

// A copy of the program reading its script from a pipe, so that the test decides when it
// goes on. Ends it with SIGKILL if it is still running when the object goes.
class RunningCopy
{
  public:
    explicit RunningCopy(const std::vector<std::string>& args, const std::function<void()>& inChild = {})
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
            ::signal(SIGHUP, SIG_DFL);
            if (inChild)
                inChild();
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
    // Waits until the copy has its handler for `signal` in place (at most a minute).
    bool Catches(int signal)
    {
        for (int i = 0; i < 6000; ++i)
        {
            std::ifstream status("/proc/" + std::to_string(mPid) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("SigCgt:", 0) == 0 &&
                    (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1)
                    return true;
            ::usleep(10000);
        }
        return false;
    }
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
        {SIGTERM, "wait 1e12\n"},
        {SIGINT, "wait 1e12\n"},
        {SIGHUP, "wait 1e12\n"},
        {SIGTERM, ""},
        {SIGHUP, ""}, // blocked reading the next line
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
    // The first copy's dump shows that it is up and at work in the folder before the second one
    // starts.
    ASSERT_FALSE(first.Line().empty());
    const std::string before = Read(mDir / "docs" / "quillomat.txt");

    const auto second = Run("--headless " + Docs() + " --script -", "start\ntap-button easy\nwait 200000\n");
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another copy of the game is running"), std::string::npos) << second.err;
    EXPECT_EQ(Read(mDir / "docs" / "quillomat.txt"), before);

    // Once the first has ended, the folder is free again.
    first.Send("quit\n");
    // The first must be seen to end before the next run, which could otherwise still find the
    // folder in use.
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(Run("--headless " + Docs() + " --script -", "start\n").status, 0);
}
TEST_F(MainTest, AnOddThingAtTheLockNameNeverLetsTwoCopiesRun)
{
    const fs::path docs = mDir / "docs";
    for (const char* what : {"a folder", "a dangling link"})
    {
        SCOPED_TRACE(what);
        // Starting afresh keeps the first case's .damaged entry from satisfying the check in the
        // second.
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
        // symlink_status looks at the entry itself. A plain exists() would follow the dangling
        // link and report that nothing is there.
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

// A documents folder that keeps nothing (it cannot be made, it is read-only, its disk takes no
// more bytes) still lets the game start and play: progress stays in memory, and the player
// is told once, in an alert, that it will not be saved and why.
TEST_F(MainTest, AFolderThatKeepsNothingPlaysFromMemoryAndSaysSoOnce)
{
    std::ofstream(mDir / "file") << "x";
    struct Case
    {
        const char* what;
        fs::path docs;
        std::function<void()> inChild;
        const char* words;
        bool earlier = false; // the folder holds the save of an earlier win
    };
    const auto fileSizeLimit = []
    {
        // Every write of a byte fails (EFBIG), as on a full disk (ENOSPC), for root too.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit none = {0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
    };
    const std::string win =
        "tap-button easy\nwait 1000\n"
        "position P.PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP .PPPPPPPPPPCCCCCCCCC\n"
        "tap-line 2\nwait 900\n";
    const std::string toMenu = "wait 100\ntap-button playagain\nwait 1500\ndump\n";
    const Case cases[] = {
        {"a folder that cannot be made", mDir / "file" / "docs", {}, "cannot be made (Not a directory)"},
        {"a read-only folder", mDir / "read-only", {}, "cannot be written to (Permission denied)"},
        {"a disk that takes no more bytes", mDir / "full", fileSizeLimit,
         "cannot be written to (File too large)"},
        {"a full disk under an earlier save", mDir / "earlier", fileSizeLimit,
         "cannot be written to (File too large)", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "a read-only folder")
        {
            fs::create_directories(c.docs);
            fs::permissions(c.docs, fs::perms::owner_read | fs::perms::owner_exec);
            const int probe = ::open((c.docs / "probe").c_str(), O_WRONLY | O_CREAT, 0600);
            if (probe >= 0)
            {
                ::close(probe); // root writes anyway; the other cases cover it
                fs::remove(c.docs / "probe");
                continue;
            }
        }
        if (c.earlier)
        {
            // The first win's popup brings an achievement's alert; its second button closes it.
            const auto first = Run("--headless --docs '" + c.docs.string() + "' --seed 1 --script -",
                                   "start\nwait 500\n" + win + "alert 2\n" + toMenu);
            ASSERT_EQ(first.status, 0) << first.err;
        }
        const std::string before = Read(c.docs / "quillomat.txt");
        RunningCopy copy({"--headless", "--docs", c.docs.string(), "--seed", "1", "--script", "-"},
                         c.inChild);
        copy.Send("start\nwait 500\ndump\n");
        const auto first = nlohmann::json::parse(copy.Line(), nullptr, false);
        ASSERT_TRUE(first.is_object());
        ASSERT_TRUE(first["alert"].is_object()) << first.dump();
        EXPECT_EQ(first["alert"]["title"], "Progress Not Saved");
        EXPECT_EQ(first["alert"]["buttons"], nlohmann::json::array({"Okay"}));
        const std::string message = first["alert"]["message"];
        EXPECT_EQ(message.rfind("Your progress will not be saved: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;

        // A won match counts on the main screen, and nothing says it again.
        copy.Send("alert 1\n" + win + (c.earlier ? "" : "alert 2\n") + toMenu);
        const auto after = nlohmann::json::parse(copy.Line(), nullptr, false);
        ASSERT_TRUE(after.is_object());
        EXPECT_EQ(after["scene"], "menu");
        EXPECT_EQ(after["menu"]["wins"], c.earlier ? "2" : "1");
        // What was saved before stays whole on the disk.
        EXPECT_EQ(Read(c.docs / "quillomat.txt"), before);
        if (c.earlier)
        {
            EXPECT_EQ(nlohmann::json::parse(before, nullptr, false)["WinsEasy"], 1);
        }
        EXPECT_TRUE(after["alert"].is_null()) << after["alert"].dump();
        EXPECT_EQ(after["log"].dump().find("Progress Not Saved"), std::string::npos);
        copy.Send("quit\n");
        EXPECT_EQ(copy.Wait(), 0);
        std::error_code ec;
        fs::permissions(c.docs, fs::perms::owner_all, ec);
    }
}

// Reading the script never waits where a stop signal cannot end it, and a line that never
// ends is refused at the cap.
TEST_F(MainTest, ScriptReadsEndAtTheLineCapOrAStopSignal)
{
    const fs::path fifo = mDir / "script.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case
    {
        const char* script;
        int signal; // 0: none sent
        int status;
    };
    const Case cases[] = {
        {"/dev/zero", 0, 2},
        {fifo.c_str(), SIGTERM, 128 + SIGTERM}, // a FIFO nobody writes to
        {fifo.c_str(), SIGHUP, 128 + SIGHUP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.script) + (c.signal ? std::string(" + ") + strsignal(c.signal) : ""));
        RunningCopy copy({"--headless", "--docs", (mDir / "docs").string(), "--script", c.script});
        if (c.signal)
        {
            ASSERT_TRUE(copy.Catches(c.signal));
            copy.Signal(c.signal);
        }
        EXPECT_EQ(copy.Wait(), c.status);
    }
}

// The lock outside the folder is keyed by the folder itself: removing the folder's lock file
// while a copy runs lets no second copy in.
TEST_F(MainTest, ARemovedLockFileLetsNoSecondCopyIn)
{
    const std::string docs = (mDir / "docs").string();
    RunningCopy first({"--headless", "--docs", docs, "--seed", "1", "--script", "-"});
    first.Send("start\ndump\n");
    ASSERT_FALSE(first.Line().empty());
    ASSERT_TRUE(fs::remove(mDir / "docs" / "quillomat.lock"));
    const auto second = Run("--headless " + Docs() + " --script -", "start\n");
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.err.find("another copy of the game is running"), std::string::npos) << second.err;
    first.Send("quit\n");
    EXPECT_EQ(first.Wait(), 0);
}

// A clock before 1970 schedules the reminders from that moment like any other.
TEST_F(MainTest, AClockBefore1970SchedulesRemindersAsAnyOther)
{
    const auto run =
        Run("--headless " + Docs() + " --date '1969-12-31 23:59:59' --script -", "start\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto dump = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(dump["notifications"].is_array());
    ASSERT_EQ(dump["notifications"].size(), 6u);
    EXPECT_EQ(dump["notifications"][0]["in_s"], 2 * 24 * 3600);
    for (const auto& n : dump["notifications"])
        EXPECT_LE(n["in_s"].get<int64_t>(), 8 * 7 * 24 * 3600) << n.dump();
}

// A private X server for the window build (Xvfb, where it is installed) that ends as soon as
// its last client leaves (-terminate): a window that let go of the display while it started
// would find it gone.
class PrivateDisplay
{
  public:
    PrivateDisplay()
    {
        int ready[2];
        if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(ready) != 0)
            return;
        mPid = ::fork();
        if (mPid == 0)
        {
            ::dup2(ready[1], 3);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-terminate", "-screen",
                    "0", "800x1200x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        char number[16] = {};
        const ssize_t n = ::read(ready[0], number, sizeof number - 1);
        ::close(ready[0]);
        if (n > 0)
            mDisplay = ":" + std::string(number, std::strcspn(number, "\n"));
    }
    ~PrivateDisplay()
    {
        if (mPid > 0 && Alive())
            ::kill(mPid, SIGTERM);
        if (mPid > 0)
            ::waitpid(mPid, nullptr, 0);
    }
    // Empty when there is no Xvfb.
    const std::string& Display() const { return mDisplay; }
    bool Alive() { return !mEnded && !(mEnded = ::waitpid(mPid, nullptr, WNOHANG) == mPid); }

  private:
    pid_t mPid = -1;
    std::string mDisplay;
    bool mEnded = false;
};

// The window holds the display from its first look at it, never starting SDL's video a
// second time (which could find the display gone and fall back to drawing nowhere), and
// SIGINT, SIGTERM and SIGHUP close it as its close button does, with the save written.
TEST_F(MainTest, TheWindowKeepsItsDisplayAndClosesOnEveryStopSignal)
{
    for (int signal : {SIGHUP, SIGTERM, SIGINT})
    {
        SCOPED_TRACE(strsignal(signal));
        PrivateDisplay display;
        if (display.Display().empty())
            GTEST_SKIP() << "no Xvfb to open a window on";
        const fs::path docs = mDir / ("window-" + std::to_string(signal));
        ::setenv("DISPLAY", display.Display().c_str(), 1);
        // The desktop's own libraries (D-Bus, X) keep some memory to the end; a sanitized build's
        // leak check looks at the game's.
        const fs::path suppressions = mDir / "lsan.supp";
        std::ofstream(suppressions) << "leak:libdbus-1.so\nleak:libX11.so\nleak:libfontconfig.so\n";
        const std::string lsan = "suppressions=" + suppressions.string();
        RunningCopy window({"--docs", docs.string(), "--screen", "320x568"},
                           [&]
                           {
                               ::unsetenv("SDL_VIDEODRIVER");
                               ::setenv("LSAN_OPTIONS", lsan.c_str(), 1);
                           });
        ::unsetenv("DISPLAY");
        // The start-up routine writes the reminders once the window is up.
        for (int i = 0; i < 3000 && !fs::exists(docs / "notifications.json"); ++i)
            ::usleep(10000);
        ASSERT_TRUE(fs::exists(docs / "notifications.json"));
        EXPECT_TRUE(display.Alive()) << "the window let go of its display while it started";
        ASSERT_TRUE(window.Catches(signal));
        window.Signal(signal);
        EXPECT_EQ(window.Wait(), 0);
        EXPECT_TRUE(nlohmann::json::parse(Read(docs / "quillomat.txt"), nullptr, false).is_object());
    }
}
