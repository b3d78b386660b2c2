/*
 * Probes whether a folder takes new files and words the outcome for the player. Writable only
 * returns the reason; CheckWritable and ReportWriteFailure pass theirs through Report to
 * StorageHealth, which holds the state shared between calls. Errno values travel as plain ints,
 * because a later system call may overwrite errno.
 */
#include "engine/platform/FolderAccess.h"

#include "engine/platform/StorageHealth.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
void Report(const std::string& why)
{
    // Must come before the report below: asked afterwards, Unkept would no longer tell the first
    // failure from later ones.
    if (!StorageHealth::Unkept())
        std::cerr << "quillomat: " << why << "; the game runs on without saving" << std::endl;
    StorageHealth::ReportUnkept(FolderAccess::Reason(why));
}

std::string Words(int error)
{
    return std::string(" (") + std::strerror(error) + ")";
}
} // namespace

std::string FolderAccess::Reason(const std::string& why)
{
    return "Your progress will not be saved: " + why + ".";
}

Status FolderAccess::Writable(const std::filesystem::path& folder)
{
    struct stat info = {};
    if (::stat(folder.c_str(), &info) != 0)
        return Error{"the folder " + folder.string() + " cannot be made" + Words(errno)};
    if (!S_ISDIR(info.st_mode))
        return Error{"the folder " + folder.string() + " cannot be made" + Words(ENOTDIR)};
    int error = 0;
#if defined(O_TMPFILE)
    // A file without a name: made and gone with the close, it asks the file system itself
    // (permissions, ACLs, a read-only mount, an immutable folder, a full disk's inodes).
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
    {
        ::close(fd);
        return {};
    }
    error = errno;
    // A kernel that does not know O_TMPFILE sees a directory opened for writing and answers
    // EISDIR.
    if (error == EISDIR || error == EOPNOTSUPP || error == EINVAL)
        error = 0; // a file system without unnamed files: ask the permissions instead
    else if (error != EACCES && error != EPERM && error != EROFS && error != ENOSPC && error != EDQUOT)
        return {};
#endif
    if (error == 0)
    {
        // Making an entry in a folder takes both write and search permission, so W_OK alone would
        // not do.
        if (::access(folder.c_str(), W_OK | X_OK) == 0)
            return {};
        error = errno;
    }
    if (error == ENOSPC || error == EDQUOT)
        return Error{"there is no space left in the folder " + folder.string() + Words(error)};
    return Error{"the folder " + folder.string() + " cannot be written to" + Words(error)};
}

Status FolderAccess::CheckWritable(const std::filesystem::path& folder)
{
    Status writable = Writable(folder);
    if (!writable)
        Report(writable.Message());
    return writable;
}

// For "saves/slot.json" and ENOSPC the player's text is "Your progress will not be saved: there is
// no space left in the folder saves (No space left on device)."; a bare file name gives the folder
// ".".
bool FolderAccess::ReportWriteFailure(const std::filesystem::path& file, int error)
{
    // The player knows the folder, not the game's file names.
    const std::string folder = file.parent_path().empty() ? std::string(".") : file.parent_path().string();
    switch (error)
    {
    case ENOSPC:
    case EDQUOT:
        Report("there is no space left in the folder " + folder + Words(error));
        return true;
    case ENOENT:
    case ENOTDIR:
        Report("the folder " + folder + " is gone" + Words(error));
        return true;
    case EROFS:
    case EACCES:
    case EPERM:
    case EFBIG:
    case EIO:
        Report("the folder " + folder + " cannot be written to" + Words(error));
        return true;
    default:
        return false;
    }
}
} // namespace engine
