#pragma once

#include "engine/core/Result.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace engine
{
// The one way the program reads and writes its own files (save data, queues, records in the
// documents folder). Reading takes only a regular file, never blocks on a FIFO or a device
// and stops at a size cap; writing replaces a file whole through a fresh temporary file and
// a rename, or appends without following a link, so a link planted in the folder never
// redirects a write and an interrupted write never leaves a mix of old and new content.
class SafeFile
{
  public:
    enum class Status
    {
        Ok,
        Missing,    // nothing at the path (or a dangling link)
        NotRegular, // a directory, FIFO, socket or device (also through a link)
        Unreadable, // exists but cannot be opened for reading (permissions and the like)
        TooBig,     // a regular file larger than the cap; nothing of it is returned
    };
    struct ReadResult
    {
        Status status = Status::Missing;
        std::string text;
        int error = 0; // errno of the failed open, for messages
    };

    enum class Links
    {
        Follow, // a link to a regular file reads that file
        Refuse, // a link at the path itself is NotRegular
    };
    static ReadResult Read(const std::filesystem::path& file, size_t maxBytes, Links links = Links::Follow);

    // How long a read waits, in all, for a file that answers "try again" (EAGAIN).
    static constexpr int READ_WAIT_MS = 1000;
    // The reading step of Read on an open, non-blocking descriptor: everything up to its end,
    // or TooBig past `maxBytes`. A descriptor that has nothing to give yet is waited for with
    // poll, at most `waitMs` in all and never past a signal's arrival; then it is Unreadable
    // (error EAGAIN, or EINTR), never spun on.
    static ReadResult ReadDescriptor(int fd, size_t maxBytes, int waitMs = READ_WAIT_MS);

    // Writes `text` into "<file>.tmp" (created new: a stale one is removed first, and a link
    // or file that appears in its place meanwhile is never followed), flushes it to the disk
    // and renames it over `file`. Something at the temporary name that cannot be removed (a
    // directory) is moved aside (MoveAside), and when even that fails a fresh unique name
    // "<file>.tmp-XXXXXX" is used, so an odd leftover never stops every save. A link at
    // `file` itself is replaced, never written through; a directory there makes the write
    // fail. Fails, saying why, when anything fails; `file` is then as it was. A failure of the
    // storage itself also goes to FolderAccess, which tells the player.
    static engine::Status Replace(const std::filesystem::path& file, const std::string& text,
                                  unsigned mode = 0644);

    // Appends `text` to `file`, creating it. Refuses a link or anything but a regular file at
    // the path. The data is flushed to the disk before it returns.
    static engine::Status Append(const std::filesystem::path& file, const std::string& text,
                                 unsigned mode = 0600);

    // Called after every write that Replace or Append completed, and by NoteWritten for
    // files written another way (a database's commit). A browser keeps the documents folder
    // in memory and must copy it to its lasting storage after each write; elsewhere nothing
    // listens. Empty: no listener.
    static void SetWriteListener(std::function<void()> listener);
    static void NoteWritten();
    // Renames whatever stands at `file` (a file, a link, a directory) to "<file>.damaged", or
    // "<file>.damaged-2", -3, ... when earlier ones exist; an earlier one is never replaced.
    // Nothing is copied, so a huge or sparse file costs nothing to keep. Returns the new name
    // (the last component only), or an empty string when nothing could be moved.
    static std::string MoveAside(const std::filesystem::path& file);

    // Renames `from` to `to` only if nothing is at `to` (RENAME_NOREPLACE), so nothing there
    // is ever lost to a race. False with errno set otherwise: EEXIST when something is there,
    // EINVAL or ENOSYS where the file system or the C library cannot promise it (the caller
    // then looks first or takes another way).
    static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

    // Writes `text` to a new file at the first free "<file>.damaged[-N]" name (as MoveAside
    // names them), for keeping what was read of a file that is about to be replaced. Returns
    // the new name (the last component only), or an empty string when that failed.
    static std::string KeepCopy(const std::filesystem::path& file, const std::string& text);

    // A short name for a read status, for messages.
    static const char* Describe(Status status);
};
} // namespace engine
