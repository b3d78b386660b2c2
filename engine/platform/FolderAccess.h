#pragma once

#include "engine/core/Result.h"

#include <filesystem>
#include <string>

namespace engine
{
// Whether a folder keeps what the program writes into it, and the words that tell a player
// why not. The reports go to StorageHealth (with one line on stderr for the first), so the
// program runs on from memory and says so once.
class FolderAccess
{
  public:
    // Whether a file can be made in `folder`; fails with why not (it is missing and cannot be
    // made, read-only, not this user's to write), in words naming it. Leaves nothing behind.
    static Status Writable(const std::filesystem::path& folder);

    // The same, and an unwritable `folder` is also reported.
    static Status CheckWritable(const std::filesystem::path& folder);

    // Reports a write of `file` that failed with `error` (an errno) when the error means the
    // storage does not keep writes: no space, a quota, a read-only or unwritable folder, a
    // file size limit, a failing disk, a folder gone. Other errors (a folder standing at the
    // name, a link refused) are the file's own and are not reported. True when reported.
    static bool ReportWriteFailure(const std::filesystem::path& file, int error);

    // "Your progress will not be saved: " + `why` + ".": the text StorageHealth is given.
    static std::string Reason(const std::string& why);
};
} // namespace engine
