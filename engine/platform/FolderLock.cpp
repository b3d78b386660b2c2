#include "engine/platform/FolderLock.h"

#include "engine/platform/SafeFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
// Tries when the name keeps pointing at another file than the one just locked.
constexpr int MAX_TAKES = 3;

std::string Why(int error)
{
    return error == ENOTSUP ? std::string("something else stands there") : std::strerror(error);
}

// Makes `dir` if needed and says whether it is fit for locks: a real directory (not a link),
// the caller's own and closed to everyone else; fails with why not.
Status PrivateDir(const std::filesystem::path& dir)
{
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return Error{"cannot make " + dir.string() + ": " + std::strerror(errno)};
    struct stat info = {};
    if (::lstat(dir.c_str(), &info) != 0)
        return Error{"cannot look at " + dir.string() + ": " + std::strerror(errno)};
    if (!S_ISDIR(info.st_mode))
        return Error{dir.string() + " is not a folder"};
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return Error{dir.string() + " is not this user's private folder"};
    return {};
}
} // namespace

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

FolderLock::Taken FolderLock::Take(const std::filesystem::path& file) const
{
    for (int attempt = 0; attempt < MAX_TAKES; ++attempt)
    {
        int fd = OpenRegular(file);
        if (fd < 0 && (errno == ELOOP || errno == EISDIR || errno == ENOTSUP || errno == ENXIO))
        {
            // Not a lock file: whoever left it there may want it, so it is kept aside.
            const std::string aside = SafeFile::MoveAside(file);
            if (!aside.empty())
            {
                std::cerr << "quillomat: " << file.filename().string()
                          << " was not a regular file; it is kept as " << aside << std::endl;
                fd = OpenRegular(file);
            }
            else
                errno = ENOTSUP;
        }
        if (fd < 0)
            return Taken{engine::Error{"cannot open the lock file " + file.string() + ": " + Why(errno)}};
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return Taken{engine::Error{"cannot lock " + file.string() + ": " + std::strerror(error)},
                         error == EWOULDBLOCK};
        }
        // A lock on a file no longer at the name (removed or replaced between the open and the
        // lock) keeps nobody out: take the one that is there now.
        struct stat held = {}, named = {};
        if (::fstat(fd, &held) == 0 && ::lstat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return Taken{fd};
        ::close(fd);
    }
    return Taken{engine::Error{"the lock file " + file.string() + " keeps being replaced"}};
}

std::string FolderLock::OutsideName(const std::filesystem::path& folder)
{
    struct stat info = {};
    if (::stat(folder.c_str(), &info) == 0)
        return "dev-" + std::to_string(static_cast<unsigned long long>(info.st_dev)) + "-ino-" +
               std::to_string(static_cast<unsigned long long>(info.st_ino)) + ".lock";
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    const std::string name = (ec ? folder : absolute).lexically_normal().string();
    uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (const unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("path-") + hex + ".lock";
}

FolderLock::FolderLock(const std::filesystem::path& file, const std::filesystem::path& outsideDir)
{
    const Taken inFolder = Take(file);
    mFd = inFolder.fd ? *inFolder.fd : -1;
    std::string inFolderError = inFolder.fd.Message();
    if (inFolder.heldElsewhere)
    {
        mState = State::HeldElsewhere;
        mError = inFolderError;
        return;
    }
    if (!outsideDir.empty())
    {
        std::string outsideError;
        bool outsideHeldElsewhere = false;
        if (const Status fit = PrivateDir(outsideDir); !fit)
            outsideError = fit.Message();
        else
        {
            mOutsidePath = outsideDir / OutsideName(file.parent_path());
            const Taken outside = Take(mOutsidePath);
            mOutsideFd = outside.fd ? *outside.fd : -1;
            outsideError = outside.fd.Message();
            outsideHeldElsewhere = outside.heldElsewhere;
        }
        if (outsideHeldElsewhere)
        {
            if (mFd >= 0)
                ::close(mFd);
            mFd = -1;
            mState = State::HeldElsewhere;
            mError = outsideError;
            return;
        }
        if (mFd < 0 && mOutsideFd < 0)
            inFolderError += "; " + outsideError;
    }
    if (mFd < 0 && mOutsideFd < 0)
    {
        mError = inFolderError;
        return;
    }
    mState = State::Held;
}

FolderLock::~FolderLock()
{
    if (mFd >= 0)
        ::close(mFd);
    if (mOutsideFd >= 0)
    {
        // The outside folder would otherwise keep a file for every folder ever played on. It
        // goes while still locked, and only if it is still ours: whoever opened it meanwhile
        // finds, once it has the lock, that it is no longer the file at the name, and takes
        // a fresh one.
        struct stat held = {}, named = {};
        if (::fstat(mOutsideFd, &held) == 0 && ::lstat(mOutsidePath.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            ::unlink(mOutsidePath.c_str());
        ::close(mOutsideFd);
    }
}
} // namespace engine
