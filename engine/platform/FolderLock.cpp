/*
 * Takes an exclusive lock on a file during construction and records the outcome as a state and an
 * error text. The constructor opens the file through OpenRegular, moves an odd entry aside and
 * retries once, then tries the lock without waiting. The descriptor stays open only while the lock
 * is held; the destructor closes it.
 */
#include "engine/platform/FolderLock.h"

#include "engine/platform/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
int FolderLock::OpenRegular(const std::filesystem::path& file)
{
    // Read-only is enough for flock; O_NONBLOCK keeps a FIFO from holding up the open.
    int fd = -1;
    do
        fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        // Set after close, which may change errno: the constructor tells an odd file from other
        // failures by this value.
        errno = ENOTSUP;
        return -1;
    }
    return fd;
}

FolderLock::FolderLock(const std::filesystem::path& file)
{
    mFd = OpenRegular(file);
    if (mFd < 0 && (errno == ELOOP || errno == EISDIR || errno == ENOTSUP || errno == ENXIO))
    {
        // Not a lock file: whoever left it there may want it, so it is kept aside.
        const std::string aside = SafeFile::MoveAside(file);
        if (!aside.empty())
        {
            std::cerr << "quillomat: " << file.filename().string()
                      << " was not a regular file; it is kept as " << aside << std::endl;
            mFd = OpenRegular(file);
        }
        else
            errno = ENOTSUP;
    }
    if (mFd < 0)
    {
        mError = "cannot open the lock file " + file.string() + ": " +
                 (errno == ENOTSUP ? std::string("something else stands there") : std::strerror(errno));
        return;
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of blocking; only
    // an interrupted call is tried again.
    while (::flock(mFd, LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR)
            continue;
        mState = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Failed;
        mError = "cannot lock " + file.string() + ": " + std::strerror(errno);
        ::close(mFd);
        mFd = -1;
        return;
    }
    mState = State::Held;
}

FolderLock::~FolderLock()
{
    if (mFd >= 0)
        ::close(mFd);
}
} // namespace engine
