#include "engine/platform/SafeFile.h"

#include "engine/platform/FolderAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
bool WriteAll(int fd, const std::string& text)
{
    const char* at = text.data();
    size_t left = text.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Opens a new regular file for writing at exactly `temp`, never following a link there.
int CreateNew(const std::filesystem::path& temp, unsigned mode)
{
    int fd = -1;
    do
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The n-th name for something put aside: "<file>.damaged", "<file>.damaged-2", ...
std::filesystem::path AsideName(const std::filesystem::path& file, int n)
{
    std::filesystem::path target = file;
    target += ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    return target;
}

constexpr int MAX_ASIDE = 1000;

// Said when every earlier name is taken and the last one is given to the newest copy.
void SayLastNameReused(const std::filesystem::path& file, const std::filesystem::path& last)
{
    std::cerr << "quillomat: every name for keeping " << file.filename().string()
              << " aside is taken; the newest copy replaces " << last.filename().string()
              << " (the earlier copies stay)" << std::endl;
}

// Makes a rename durable. Failing here does not undo the write, so it is not an error.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
double MonotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::function<void()>& WriteListener()
{
    static std::function<void()> listener;
    return listener;
}

engine::Error WriteError(const std::filesystem::path& file, int error)
{
    return engine::Error{"cannot write " + file.string() + ": " + std::strerror(error)};
}
} // namespace

void SafeFile::SetWriteListener(std::function<void()> listener)
{
    WriteListener() = std::move(listener);
}

void SafeFile::NoteWritten()
{
    if (WriteListener())
        WriteListener()();
}

SafeFile::ReadResult SafeFile::Read(const std::filesystem::path& file, size_t maxBytes, Links links)
{
    ReadResult result;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    int fd = -1;
    do
        fd = ::open(file.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ELOOP && links == Links::Refuse)
    {
        result.status = Status::NotRegular;
        return result;
    }
    if (fd < 0)
    {
        result.error = errno;
        result.status = (errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Unreadable;
        return result;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        result.status = Status::NotRegular;
        return result;
    }
    result = ReadDescriptor(fd, maxBytes);
    ::close(fd);
    return result;
}

SafeFile::ReadResult SafeFile::ReadDescriptor(int fd, size_t maxBytes, int waitMs)
{
    // The size from fstat is only a hint (the file may grow while it is read); the cap is
    // enforced on what is actually read.
    ReadResult result;
    std::string text;
    char buffer[65536];
    double deadline = -1; // monotonic ms, set at the first wait
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            // Something that looks like a file but has nothing to give yet (a kernel log, a
            // file of a user-space file system): wait for it, but never past the deadline,
            // and give up at once when a signal comes, so a stop request is heard.
            if (errno == EAGAIN || errno == EWOULDBLOCK)
            {
                if (deadline < 0)
                    deadline = MonotonicMs() + waitMs;
                const double left = deadline - MonotonicMs();
                pollfd wait = {fd, POLLIN, 0};
                const int ready = left > 0 ? ::poll(&wait, 1, static_cast<int>(left) + 1) : 0;
                if (ready > 0 && MonotonicMs() < deadline)
                    continue;
                result.error = ready < 0 ? errno : EAGAIN;
            }
            else
                result.error = errno;
            result.status = Status::Unreadable;
            return result;
        }
        if (n == 0)
            break;
        if (text.size() + static_cast<size_t>(n) > maxBytes)
        {
            result.status = Status::TooBig;
            return result;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    result.status = Status::Ok;
    result.text = std::move(text);
    return result;
}

engine::Status SafeFile::Replace(const std::filesystem::path& file, const std::string& text, unsigned mode)
{
    std::filesystem::path temp = file;
    temp += ".tmp";
    // A temporary file left by a crash is stale. Removing it removes a planted link itself,
    // not what it points at; O_EXCL | O_NOFOLLOW then guarantee a new regular file.
    ::unlink(temp.c_str());
    int fd = CreateNew(temp, mode);
    if (fd < 0 && errno == EEXIST)
    {
        // What unlink could not remove (a directory) is not ours to delete: keep it aside.
        if (!MoveAside(temp).empty())
            fd = CreateNew(temp, mode);
        if (fd < 0)
        {
            std::string unique = temp.string() + "-XXXXXX";
            fd = ::mkostemp(unique.data(), O_CLOEXEC);
            if (fd >= 0)
            {
                temp = unique;
                ::fchmod(fd, mode);
            }
        }
    }
    if (fd < 0)
    {
        const int error = errno;
        FolderAccess::ReportWriteFailure(file, error);
        return WriteError(file, error);
    }
    int error = 0;
    if (!WriteAll(fd, text) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && std::rename(temp.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0)
    {
        ::unlink(temp.c_str());
        FolderAccess::ReportWriteFailure(file, error);
        return WriteError(file, error);
    }
    SyncFolder(file.parent_path());
    NoteWritten();
    return {};
}

engine::Status SafeFile::Append(const std::filesystem::path& file, const std::string& text, unsigned mode)
{
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
    {
        const int error = errno;
        FolderAccess::ReportWriteFailure(file, error);
        return WriteError(file, error);
    }
    struct stat info = {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    int error = 0;
    if (regular && (!WriteAll(fd, text) || ::fsync(fd) != 0))
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
    {
        FolderAccess::ReportWriteFailure(file, error);
        return WriteError(file, error);
    }
    if (!regular)
        return engine::Error{"cannot append to " + file.string() + ": it is not a regular file"};
    NoteWritten();
    return {};
}

bool SafeFile::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
#if defined(RENAME_NOREPLACE)
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
#else
    // The browser's C library has no such rename.
    (void)from;
    (void)to;
    errno = ENOSYS;
    return false;
#endif
}

std::string SafeFile::MoveAside(const std::filesystem::path& file)
{
    for (int n = 1; n < MAX_ASIDE; ++n)
    {
        const std::filesystem::path target = AsideName(file, n);
        // RENAME_NOREPLACE: an earlier copy made meanwhile is never lost to a race.
        if (RenameNoReplace(file, target))
        {
            SyncFolder(file.parent_path());
            NoteWritten();
            return target.filename().string();
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return "";
        // A file system without the flag: look first, then rename.
        struct stat info = {};
        if (::lstat(target.c_str(), &info) == 0)
            continue;
        if (std::rename(file.c_str(), target.c_str()) != 0)
            return "";
        SyncFolder(file.parent_path());
        NoteWritten();
        return target.filename().string();
    }
    // Every earlier name is taken: the first copies, the likeliest to hold what was lost,
    // stay, and the last name goes to the newest, so a record that keeps breaking never
    // stops its owner from starting afresh.
    struct stat info = {};
    if (::lstat(file.c_str(), &info) != 0)
        return "";
    const std::filesystem::path last = AsideName(file, MAX_ASIDE);
    if (std::rename(file.c_str(), last.c_str()) != 0)
        return "";
    SyncFolder(file.parent_path());
    NoteWritten();
    SayLastNameReused(file, last);
    return last.filename().string();
}

std::string SafeFile::KeepCopy(const std::filesystem::path& file, const std::string& text)
{
    for (int n = 1; n < MAX_ASIDE; ++n)
    {
        const std::filesystem::path target = AsideName(file, n);
        const int fd = CreateNew(target, 0600);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            return "";
        }
        bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
        ok = (::close(fd) == 0) && ok;
        if (!ok)
        {
            ::unlink(target.c_str());
            return "";
        }
        SyncFolder(file.parent_path());
        NoteWritten();
        return target.filename().string();
    }
    // Every earlier name is taken: the copy is written whole beside the last name and then
    // renamed over it (never through a link there), as MoveAside gives the last name away.
    const std::filesystem::path last = AsideName(file, MAX_ASIDE);
    std::filesystem::path temp = last;
    temp += ".tmp";
    ::unlink(temp.c_str());
    const int fd = CreateNew(temp, 0600);
    if (fd < 0)
        return "";
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), last.c_str()) != 0)
    {
        ::unlink(temp.c_str());
        return "";
    }
    SyncFolder(file.parent_path());
    NoteWritten();
    SayLastNameReused(file, last);
    return last.filename().string();
}

const char* SafeFile::Describe(Status status)
{
    switch (status)
    {
    case Status::Ok:
        return "read";
    case Status::Missing:
        return "missing";
    case Status::NotRegular:
        return "not a regular file";
    case Status::Unreadable:
        return "not readable";
    case Status::TooBig:
        return "too large";
    }
    return "unknown";
}
} // namespace engine
