#include "services/desktop/EventQueue.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace services
{
namespace
{
// Writes the whole text and flushes it to the disk, so a rename that follows never exposes
// a file whose data is still only in the page cache.
bool WriteDurably(const std::filesystem::path& file, const std::string& text, bool append)
{
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(file.c_str(), flags, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    bool ok = true;
    while (done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0)
        {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}
} // namespace

EventQueue::EventQueue(std::filesystem::path file) : mFile(std::move(file))
{
    LoadFile();
}

void EventQueue::LoadFile()
{
    std::ifstream in(mFile, std::ios::binary);
    if (!in)
        return;
    std::string line;
    bool endsWithNewline = true;
    while (std::getline(in, line))
    {
        endsWithNewline = !in.eof();
        if (line.empty())
            continue;
        // A line cut short by a crash mid-append, or otherwise damaged, is dropped.
        const auto parsed = nlohmann::json::parse(line, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
        {
            mNeedsRewrite = true;
            continue;
        }
        mLines.push_back(line);
    }
    // An unterminated last line would swallow the next append.
    if (!endsWithNewline)
        mNeedsRewrite = true;
    if (mNeedsRewrite)
        Rewrite();
}

bool EventQueue::Rewrite()
{
    std::string text;
    for (const auto& line : mLines)
        text += line + "\n";
    auto temp = mFile;
    temp += ".tmp";
    std::error_code ec;
    if (!WriteDurably(temp, text, false))
    {
        std::filesystem::remove(temp, ec);
        mNeedsRewrite = true;
        return false;
    }
    std::filesystem::rename(temp, mFile, ec);
    if (ec)
    {
        std::filesystem::remove(temp, ec);
        mNeedsRewrite = true;
        return false;
    }
    mNeedsRewrite = false;
    return true;
}

bool EventQueue::Push(std::string line)
{
    mLines.push_back(std::move(line));
    if (mNeedsRewrite)
        return Rewrite();
    if (!WriteDurably(mFile, mLines.back() + "\n", true))
    {
        mNeedsRewrite = true;
        return false;
    }
    return true;
}

std::string EventQueue::FrontBatch(size_t count) const
{
    std::string body = "[";
    for (size_t i = 0; i < count && i < mLines.size(); ++i)
    {
        if (i > 0)
            body += ",";
        body += mLines[i];
    }
    return body + "]";
}

bool EventQueue::PopFront(size_t count)
{
    for (size_t i = 0; i < count && !mLines.empty(); ++i)
        mLines.pop_front();
    return Rewrite();
}
} // namespace services
