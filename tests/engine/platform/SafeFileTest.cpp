#include "engine/platform/SafeFile.h"
#include "engine/platform/StorageHealth.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::SafeFile;

namespace
{
std::string ReadFile(const fs::path& file)
{
    // A file that cannot be opened yields an empty string too, so an expected text that is not
    // empty also proves that the file exists.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SafeFileTest : public ::testing::Test
{
  protected:
    // mDir must stay above mVictim: members are initialised in the order of declaration, and the
    // path is built from the folder.
    testsupport::TempDir mDir{"quillo-safefile"};
    fs::path mVictim = mDir.Path() / "victim.txt"; // what a planted link points at
    void SetUp() override { std::ofstream(mVictim) << "precious"; }
};

TEST_F(SafeFileTest, ReadTakesOnlyARegularFileUnderTheCap)
{
    const fs::path dir = mDir.Path() / "folder", fifo = mDir.Path() / "fifo", zero = mDir.Path() / "zero",
                   big = mDir.Path() / "big", small = mDir.Path() / "small",
                   dangling = mDir.Path() / "dangling";
    fs::create_directory(dir);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", zero);
    fs::create_symlink(mDir.Path() / "nothing", dangling);
    // The cap of 1000 bytes is inclusive: 1000 bytes are read whole, 1001 are refused with no text
    // at all, not cut down.
    std::ofstream(big) << std::string(1001, 'x');
    std::ofstream(small) << std::string(1000, 'x');

    const std::pair<fs::path, SafeFile::Status> cases[] = {
        {mDir.Path() / "absent", SafeFile::Status::Missing},
        {dangling, SafeFile::Status::Missing},
        {dir, SafeFile::Status::NotRegular},
        // Neither blocks waiting for a writer nor reads for ever.
        {fifo, SafeFile::Status::NotRegular},
        {zero, SafeFile::Status::NotRegular},
        {big, SafeFile::Status::TooBig},
        {small, SafeFile::Status::Ok},
    };
    for (const auto& [path, status] : cases)
    {
        const auto read = SafeFile::Read(path, 1000);
        EXPECT_EQ(read.status, status) << path;
        EXPECT_EQ(read.text.size(), status == SafeFile::Status::Ok ? 1000u : 0u) << path;
    }

    // A record of the program's own is never read through a planted link.
    const fs::path linked = mDir.Path() / "linked";
    fs::create_symlink(small, linked);
    EXPECT_EQ(SafeFile::Read(linked, 1000).status, SafeFile::Status::Ok);
    EXPECT_EQ(SafeFile::Read(linked, 1000, SafeFile::Links::Refuse).status, SafeFile::Status::NotRegular);
}

TEST_F(SafeFileTest, ReplaceNeverWritesThroughAPlantedLink)
{
    const fs::path file = mDir.Path() / "record.json";
    fs::path temp = file;
    // += appends to the name itself, giving record.json.tmp, the temporary name that Replace would
    // use; / would give a path below the file.
    temp += ".tmp";
    fs::create_symlink(mVictim, temp);
    ASSERT_TRUE(SafeFile::Replace(file, "new"));
    EXPECT_EQ(ReadFile(mVictim), "precious");
    EXPECT_EQ(ReadFile(file), "new");
    // symlink_status makes a link left at the temporary name count, even one whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));

    // A link at the file itself is replaced by the new file; its target stays as it was.
    const fs::path linked = mDir.Path() / "linked.json";
    fs::create_symlink(mVictim, linked);
    ASSERT_TRUE(SafeFile::Replace(linked, "mine"));
    EXPECT_FALSE(fs::is_symlink(linked));
    EXPECT_EQ(ReadFile(linked), "mine");
    EXPECT_EQ(ReadFile(mVictim), "precious");

    // A folder in the file's place is neither replaced nor removed.
    const fs::path folder = mDir.Path() / "folder.json";
    fs::create_directory(folder);
    EXPECT_FALSE(SafeFile::Replace(folder, "x"));
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(SafeFileTest, AppendRefusesLinksAndNonRegularFiles)
{
    const fs::path queue = mDir.Path() / "queue.jsonl";
    ASSERT_TRUE(SafeFile::Append(queue, "a\n"));
    ASSERT_TRUE(SafeFile::Append(queue, "b\n"));
    EXPECT_EQ(ReadFile(queue), "a\nb\n");

    const fs::path linked = mDir.Path() / "linked.jsonl", fifo = mDir.Path() / "fifo";
    fs::create_symlink(mVictim, linked);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing normally waits for a reader; there is none here, so the call has
    // to refuse without waiting.
    EXPECT_FALSE(SafeFile::Append(linked, "evil\n"));
    EXPECT_FALSE(SafeFile::Append(fifo, "evil\n"));
    EXPECT_EQ(ReadFile(mVictim), "precious");
}

// The listener (the browser's flush) hears of each completed write and of no failed one.
TEST_F(SafeFileTest, WriteListenerHearsOfEveryCompletedWriteOnly)
{
    int heard = 0;
    // The listener belongs to no object and refers to the local heard, so it must be taken off
    // before the test returns.
    SafeFile::SetWriteListener([&] { ++heard; });
    const fs::path file = mDir.Path() / "save.json", linked = mDir.Path() / "linked.jsonl";
    EXPECT_TRUE(SafeFile::Replace(file, "{}"));
    EXPECT_TRUE(SafeFile::Append(file, "\n"));
    EXPECT_EQ(heard, 2);
    fs::create_symlink(mVictim, linked);
    EXPECT_FALSE(SafeFile::Append(linked, "evil\n"));
    EXPECT_FALSE(SafeFile::Replace(mDir.Path() / "no-such-folder" / "x", "{}"));
    EXPECT_EQ(heard, 2);
    // NoteWritten calls the listener although no SafeFile write took place here.
    SafeFile::NoteWritten();
    EXPECT_EQ(heard, 3);
    SafeFile::SetWriteListener(nullptr);
    EXPECT_TRUE(SafeFile::Replace(file, "{}"));
    EXPECT_EQ(heard, 3);
}

TEST_F(SafeFileTest, AnOddThingAtTheTemporaryNameNeverStopsAReplace)
{
    const fs::path file = mDir.Path() / "save.txt", temp = mDir.Path() / "save.txt.tmp";
    fs::create_directories(temp / "inside");
    ASSERT_TRUE(SafeFile::Replace(file, "one"));
    EXPECT_EQ(ReadFile(file), "one");
    EXPECT_TRUE(fs::is_directory(mDir.Path() / "save.txt.tmp.damaged" / "inside"))
        << "kept aside, not removed";

    // Every aside name taken as well: a fresh unique temporary name serves, and none is left.
    fs::create_directories(temp / "inside");
    for (int n = 2; n <= 1000; ++n)
        fs::create_directory(mDir.Path() / ("save.txt.tmp.damaged-" + std::to_string(n)));
    // The last name, which a new aside would take over, holds a directory with something in it.
    fs::create_directory(mDir.Path() / "save.txt.tmp.damaged-1000" / "kept");
    ASSERT_TRUE(SafeFile::Replace(file, "two"));
    EXPECT_EQ(ReadFile(file), "two");
    EXPECT_TRUE(fs::is_directory(temp / "inside"));
    for (const auto& entry : fs::directory_iterator(mDir.Path()))
        EXPECT_EQ(entry.path().filename().string().rfind("save.txt.tmp-", 0), std::string::npos)
            << entry.path();
}

TEST_F(SafeFileTest, MoveAsideRenamesWhateverIsThereAndNeverReplacesAnEarlierOne)
{
    const fs::path file = mDir.Path() / "record.json";
    std::ofstream(file) << "first";
    EXPECT_EQ(SafeFile::MoveAside(file), "record.json.damaged");
    fs::create_directory(file);
    EXPECT_EQ(SafeFile::MoveAside(file), "record.json.damaged-2");
    fs::create_symlink(mVictim, file);
    EXPECT_EQ(SafeFile::MoveAside(file), "record.json.damaged-3");
    EXPECT_EQ(SafeFile::MoveAside(file), "") << "nothing left to move";

    EXPECT_EQ(ReadFile(mDir.Path() / "record.json.damaged"), "first");
    EXPECT_TRUE(fs::is_directory(mDir.Path() / "record.json.damaged-2"));
    EXPECT_TRUE(fs::is_symlink(mDir.Path() / "record.json.damaged-3"));
    EXPECT_EQ(ReadFile(mVictim), "precious");

    // A copy of what was read takes the next free name, also never through a link.
    fs::create_symlink(mVictim, mDir.Path() / "record.json.damaged-4");
    EXPECT_EQ(SafeFile::KeepCopy(file, "text"), "record.json.damaged-5");
    EXPECT_EQ(ReadFile(mDir.Path() / "record.json.damaged-5"), "text");
    EXPECT_EQ(ReadFile(mVictim), "precious");
}

TEST_F(SafeFileTest, WhenEveryAsideNameIsTakenTheNewestTakesTheLastOne)
{
    const fs::path file = mDir.Path() / "record.json";
    const auto name = [&](int n)
    { return mDir.Path() / ("record.json.damaged" + (n == 1 ? std::string() : "-" + std::to_string(n))); };
    for (int n = 1; n <= 1000; ++n)
        std::ofstream(name(n)) << "copy " << n;

    struct Case
    {
        const char* what;
        std::function<std::string()> keep;
        std::string kept;
    };
    const Case cases[] = {
        {"moved",
         [&]
         {
             std::ofstream(file) << "moved";
             return SafeFile::MoveAside(file);
         },
         "moved"},
        {"copied", [&] { return SafeFile::KeepCopy(file, "copied"); }, "copied"},
        {"moved again",
         [&]
         {
             std::ofstream(file) << "again";
             return SafeFile::MoveAside(file);
         },
         "again"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.keep(), "record.json.damaged-1000");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFile(name(1000)), c.kept);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("record.json.damaged-1000"), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(fs::exists(mDir.Path() / "record.json.damaged-1000.tmp"));
    }
    // The first copies, the likeliest to hold what was lost, all stay.
    for (int n = 1; n < 1000; ++n)
        ASSERT_EQ(ReadFile(name(n)), "copy " + std::to_string(n)) << n;
    // Still never through a link at the last name.
    fs::remove(name(1000));
    fs::create_symlink(mVictim, name(1000));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SafeFile::KeepCopy(file, "text"), "record.json.damaged-1000");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(mVictim), "precious");
    EXPECT_FALSE(fs::is_symlink(name(1000)));
}
} // namespace

namespace
{
// Something that looks readable but has nothing to give (a kernel log, a file of a user-space
// file system answers EAGAIN as a pipe with a silent writer does): the read waits a bounded
// time and gives up, never spinning; what does come is read whole.
TEST_F(SafeFileTest, ADescriptorWithNothingToGiveIsWaitedForThenUnreadable)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
    const auto silent = SafeFile::ReadDescriptor(fds[0], 1024, 50);
    EXPECT_EQ(silent.status, SafeFile::Status::Unreadable);
    EXPECT_EQ(silent.error, EAGAIN);

    ASSERT_EQ(::write(fds[1], "abc", 3), 3);
    const auto partial = SafeFile::ReadDescriptor(fds[0], 1024, 50);
    EXPECT_EQ(partial.status, SafeFile::Status::Unreadable) << "a part is not the whole";

    ASSERT_EQ(::write(fds[1], "def", 3), 3);
    ::close(fds[1]);
    const auto whole = SafeFile::ReadDescriptor(fds[0], 1024, 50);
    EXPECT_EQ(whole.status, SafeFile::Status::Ok);
    EXPECT_EQ(whole.text, "def");
    ::close(fds[0]);
}

// A write that the storage does not keep tells StorageHealth why, in words naming the
// place; a write refused for the file's own sake (a folder at its name) does not.
TEST_F(SafeFileTest, WritesTheStorageDoesNotKeepAreReported)
{
    struct Case
    {
        const char* what;
        std::function<engine::Status()> write;
        const char* words; // empty: not reported
    };
    std::ofstream(mDir.Path() / "file") << "x";
    fs::create_directories(mDir.Path() / "folder-at-name.json");
    const Case cases[] = {
        {"a folder that is gone", [&] { return SafeFile::Replace(mDir.Path() / "file" / "save.json", "{}"); },
         "is gone (Not a directory)"},
        {"a file size limit",
         [&]
         {
             // As a full disk does, the write of the bytes fails; the limit applies to this
             // process only and is lifted at once.
             rlimit old = {};
             ::getrlimit(RLIMIT_FSIZE, &old);
             const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
             rlimit tiny = old;
             tiny.rlim_cur = 1;
             ::setrlimit(RLIMIT_FSIZE, &tiny);
             engine::Status ok = SafeFile::Append(mDir.Path() / "queue.jsonl", "a line\n");
             ::setrlimit(RLIMIT_FSIZE, &old);
             std::signal(SIGXFSZ, oldHandler);
             return ok;
         },
         "cannot be written to (File too large)"},
        {"a folder at the name", [&] { return SafeFile::Replace(mDir.Path() / "folder-at-name.json", "{}"); },
         ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::StorageHealth::Reset();
        const engine::Status written = c.write();
        EXPECT_FALSE(written);
        EXPECT_NE(written.Message().find("cannot write"), std::string::npos) << written.Message();
        EXPECT_EQ(engine::StorageHealth::Unkept(), *c.words != 0);
        if (*c.words)
        {
            EXPECT_EQ(engine::StorageHealth::Reason().rfind("Your progress will not be saved: ", 0), 0u);
            EXPECT_NE(engine::StorageHealth::Reason().find(c.words), std::string::npos)
                << engine::StorageHealth::Reason();
        }
    }
    engine::StorageHealth::Reset();
}
} // namespace
