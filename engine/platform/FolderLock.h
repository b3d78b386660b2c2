#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>

namespace engine
{
// An advisory lock (flock) that keeps a second copy of the program off a folder, held for the
// life of the object and released by the system however the process ends.
//
// Its first part is a lock file in the folder, opened safely: never through a link, and only
// as a regular file. Anything else at its name (a directory, a FIFO, a dangling link) is moved
// aside (SafeFile::MoveAside) and a fresh lock file made in its place. Once locked, the file is
// checked to still be the one at the name (same device and inode), so a lock file removed or
// replaced meanwhile is never mistaken for the folder's.
//
// Given a private directory outside the folder, a second lock is taken there, on a file named
// after the folder's device and inode (or its path, when the folder does not exist). It keeps
// copies apart where the folder's own file cannot be made (a read-only folder) and where it
// was deleted while a copy ran: the folder's inode stays the same either way. The directory
// is made with mode 0700 and used only when it is the caller's own, a real directory and
// closed to everyone else; the outside file is removed again when the lock is released.
class FolderLock
{
  public:
    enum class State
    {
        Held,
        HeldElsewhere, // another process holds it
        Failed,        // it could not be taken at all; Error() says why
    };

    explicit FolderLock(const std::filesystem::path& file, const std::filesystem::path& outsideDir = {});
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return mState; }
    const std::string& Error() const { return mError; }
    // Whether the lock file in the folder is held (else only the outside one keeps copies apart).
    bool InFolder() const { return mFd >= 0; }

    // The name of the outside lock file for `folder`: "dev-<device>-ino-<inode>.lock", or
    // "path-<hash>.lock" when the folder cannot be looked at.
    static std::string OutsideName(const std::filesystem::path& folder);

  private:
    // The descriptor of a regular file at `file`, or -1 (errno tells why, ENOTSUP for an odd file).
    static int OpenRegular(const std::filesystem::path& file);
    // A lock on one file: its descriptor, or why not and whether another process holds it.
    struct Taken
    {
        Result<int> fd;
        bool heldElsewhere = false;
    };
    // Opens and locks `file`.
    Taken Take(const std::filesystem::path& file) const;
    int mFd = -1;
    int mOutsideFd = -1;
    std::filesystem::path mOutsidePath;
    State mState = State::Failed;
    std::string mError;
};
} // namespace engine
