#include "engine/platform/FolderLock.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using engine::FolderLock;

TEST(FolderLockTest, OneHolderAtATime)
{
    testsupport::TempDir dir{"quillo-lock"};
    const fs::path file = dir.Path() / "app.lock";
    {
        const FolderLock first(file);
        EXPECT_EQ(first.GetState(), FolderLock::State::Held);
        // Locks belong to open files: a second open in this process is another holder.
        const FolderLock second(file);
        EXPECT_EQ(second.GetState(), FolderLock::State::HeldElsewhere);
    }
    EXPECT_EQ(FolderLock(file).GetState(), FolderLock::State::Held) << "released with its holder";
}

// Whatever stands at the name is kept aside and the lock is taken on a fresh regular file,
// so an odd thing there never lets two copies run.
TEST(FolderLockTest, AnOddThingAtTheNameIsMovedAsideAndTheLockStillHolds)
{
    testsupport::TempDir dir{"quillo-lock-odd"};
    const fs::path file = dir.Path() / "app.lock", victim = dir.Path() / "victim";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }},
        {"a dangling link", [&] { fs::create_symlink(dir.Path() / "nothing", file); }},
        {"a link to a file", [&] { fs::create_symlink(victim, file); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
    };
    for (const auto& [what, plant] : cases)
    {
        SCOPED_TRACE(what);
        // Every case starts from an empty folder, so the name app.lock.damaged is free each time.
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            fs::remove_all(entry.path());
        std::ofstream(victim) << "precious";
        plant();
        // symlink_status looks at a link itself, not at its target; the kind is noted before the
        // lock moves the thing away.
        const auto kind = fs::symlink_status(file).type();
        const FolderLock first(file);
        ASSERT_EQ(first.GetState(), FolderLock::State::Held) << first.Error();
        EXPECT_EQ(FolderLock(file).GetState(), FolderLock::State::HeldElsewhere);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(fs::symlink_status(dir.Path() / "app.lock.damaged").type(), kind);
        // "precious" has 8 bytes: the link's target was neither cut short nor added to.
        EXPECT_EQ(fs::file_size(victim), 8u);
    }
}

TEST(FolderLockTest, ALockThatCannotBeTakenSaysWhy)
{
    testsupport::TempDir dir{"quillo-lock-fail"};
    std::ofstream(dir.Path() / "file") << "x";
    const FolderLock lock(dir.Path() / "file" / "app.lock");
    EXPECT_EQ(lock.GetState(), FolderLock::State::Failed);
    EXPECT_NE(lock.Error().find("app.lock"), std::string::npos) << lock.Error();
}

// Whether a folder made read-only keeps this process from writing in it (not so for root).
bool WritesAreRefused(const fs::path& folder)
{
    const fs::path probe = folder / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.c_str());
    return false;
}

// The lock outside the folder keeps copies apart where the folder's own file cannot be made
// and where it was removed while a copy ran; the folder's inode stays the same either way.
TEST(FolderLockTest, TheOutsideLockKeepsCopiesApartWhereTheFolderFileCannot)
{
    testsupport::TempDir dir{"quillo-lock-outside"};
    const fs::path outside = dir.Path() / "runtime" / "locks";
    fs::create_directories(outside.parent_path());
    std::ofstream(dir.Path() / "file") << "x";
    const std::pair<const char*, std::function<fs::path()>> cases[] = {
        {"a folder that cannot be made", [&] { return dir.Path() / "file" / "docs"; }},
        {"a read-only folder",
         [&]
         {
             const fs::path docs = dir.Path() / "read-only";
             fs::create_directories(docs);
             fs::permissions(docs, fs::perms::owner_read | fs::perms::owner_exec);
             return docs;
         }},
        {"a lock file removed while the first copy runs", [&] { return dir.Path() / "removed"; }},
    };
    for (const auto& [what, make] : cases)
    {
        SCOPED_TRACE(what);
        const fs::path docs = make();
        if (std::string(what) == "a read-only folder" && !WritesAreRefused(docs))
            continue; // root writes anyway; the first case covers a folder nothing is written to
        std::error_code ec;
        fs::create_directories(docs, ec);
        {
            const FolderLock first(docs / "app.lock", outside);
            ASSERT_EQ(first.GetState(), FolderLock::State::Held) << first.Error();
            if (std::string(what) == "a lock file removed while the first copy runs")
            {
                EXPECT_TRUE(first.InFolder());
                fs::remove(docs / "app.lock");
            }
            else
                EXPECT_FALSE(first.InFolder());
            const FolderLock second(docs / "app.lock", outside);
            EXPECT_EQ(second.GetState(), FolderLock::State::HeldElsewhere) << second.Error();
        }
        EXPECT_EQ(FolderLock(docs / "app.lock", outside).GetState(), FolderLock::State::Held);
        EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_TRUE(fs::is_empty(outside)) << "released locks leave no file outside";
        fs::permissions(docs, fs::perms::owner_all, ec);
    }
}

// An outside folder that others may write to, or a link planted in its place, is never
// trusted with the lock; the folder's own file still keeps copies apart.
TEST(FolderLockTest, AnOutsideFolderThatIsNotPrivateIsNotUsed)
{
    testsupport::TempDir dir{"quillo-lock-open"};
    const fs::path docs = dir.Path() / "docs", open = dir.Path() / "open", link = dir.Path() / "link";
    fs::create_directories(docs);
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    fs::create_directory_symlink(open, link);
    for (const fs::path& outside : {open, link})
    {
        SCOPED_TRACE(outside.filename().string());
        const FolderLock first(docs / "app.lock", outside);
        ASSERT_EQ(first.GetState(), FolderLock::State::Held) << first.Error();
        EXPECT_TRUE(first.InFolder());
        EXPECT_TRUE(fs::is_empty(open));
        EXPECT_EQ(FolderLock(docs / "app.lock", outside).GetState(), FolderLock::State::HeldElsewhere);
    }
    // With neither lock to be had, it fails and says why.
    std::ofstream(dir.Path() / "file") << "x";
    const FolderLock none(dir.Path() / "file" / "docs" / "app.lock", open);
    EXPECT_EQ(none.GetState(), FolderLock::State::Failed);
    EXPECT_NE(none.Error().find("private"), std::string::npos) << none.Error();
}
} // namespace
