#include "services/desktop/EventQueue.h"

#include "engine/platform/SafeFile.h"

#include <sstream>

#include <nlohmann/json.hpp>

namespace services
{
namespace
{
// The queue never holds more than MAX_EVENTS lines of a few hundred bytes; a file far larger
// than that is not a queue this program wrote.
constexpr size_t MAX_FILE_BYTES = 64 * 1024 * 1024;
} // namespace

EventQueue::EventQueue(std::filesystem::path file) : mFile(std::move(file))
{
    LoadFile();
}

void EventQueue::LoadFile()
{
    const auto read = engine::SafeFile::Read(mFile, MAX_FILE_BYTES, engine::SafeFile::Links::Refuse);
    if (read.status != engine::SafeFile::Status::Ok)
    {
        // Something else stands at the path (a link to a device, a huge file): start empty
        // and replace it with the next rewrite, never appending through it.
        if (read.status != engine::SafeFile::Status::Missing)
            mNeedsRewrite = true;
        return;
    }
    std::istringstream in(read.text);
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
    if (DropOverflow())
        mNeedsRewrite = true;
    if (mNeedsRewrite)
        Rewrite();
}

bool EventQueue::Rewrite()
{
    std::string text;
    for (const auto& line : mLines)
        text += line + "\n";
    if (!engine::SafeFile::Replace(mFile, text, 0600))
    {
        mNeedsRewrite = true;
        return false;
    }
    mNeedsRewrite = false;
    return true;
}

bool EventQueue::DropOverflow()
{
    if (mLines.size() <= MAX_EVENTS)
        return false;
    // Down to nine tenths, so that a queue that stays full rewrites its file once per
    // thousand events rather than at every one.
    const size_t drop = mLines.size() - (MAX_EVENTS - MAX_EVENTS / 10);
    mDropped += drop;
    mLines.erase(mLines.begin(), mLines.begin() + static_cast<std::ptrdiff_t>(drop));
    return true;
}

bool EventQueue::Push(std::string line)
{
    mLines.push_back(std::move(line));
    // A full queue drops its oldest event; the file then has to lose it too.
    if (DropOverflow() || mNeedsRewrite)
        return Rewrite();
    if (!engine::SafeFile::Append(mFile, mLines.back() + "\n", 0600))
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
