#pragma once

#include <filesystem>
#include <string>

namespace engine
{
// An advisory lock (flock) on one file, held for the life of the object and released by the
// system however the process ends; it keeps a second copy of the program off a folder. The
// lock file is opened safely: never through a link, and only as a regular file. Anything
// else at its name (a directory, a FIFO, a dangling link) is moved aside
// (SafeFile::MoveAside) and a fresh lock file made in its place.
class FolderLock
{
  public:
    enum class State
    {
        Held,
        HeldElsewhere, // another process holds it
        Failed,        // it could not be taken at all; Error() says why
    };

    explicit FolderLock(const std::filesystem::path& file);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State GetState() const { return mState; }
    const std::string& Error() const { return mError; }

  private:
    // The descriptor of a regular file at `file`, or -1 (errno tells why, ENOTSUP for an odd file).
    static int OpenRegular(const std::filesystem::path& file);
    int mFd = -1;
    State mState = State::Failed;
    std::string mError;
};
} // namespace engine
