/*
 * A lock on a file is taken by constructing a FolderLock and held for as long as the object lives;
 * GetState tells whether it is held, held elsewhere or failed. The tests work in temporary
 * folders, open the same file several times within one process and plant folders, links and a FIFO
 * at the lock's name to see where they end up.
 */
#include "engine/platform/FolderLock.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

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
    // A regular file stands where the lock's folder would have to be, so no lock file can be
    // created below it.
    std::ofstream(dir.Path() / "file") << "x";
    const FolderLock lock(dir.Path() / "file" / "app.lock");
    EXPECT_EQ(lock.GetState(), FolderLock::State::Failed);
    EXPECT_NE(lock.Error().find("app.lock"), std::string::npos) << lock.Error();
}
} // namespace
