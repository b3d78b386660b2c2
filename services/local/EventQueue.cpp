#include "services/local/EventQueue.h"

#include "engine/platform/RecordFile.h"

#include <sstream>

namespace services
{
namespace
{
// The queue never holds more than MAX_EVENTS lines of a few hundred bytes; a file far larger
// than that is not a queue this program wrote.
constexpr size_t MAX_FILE_BYTES = 64 * 1024 * 1024;

// An event is one JSON object, as shallow as the client makes them.
constexpr int MAX_EVENT_DEPTH = 8;

engine::RecordFile::Format FormatOf(const std::filesystem::path& file)
{
    return {file.filename().string(), MAX_FILE_BYTES, MAX_EVENT_DEPTH};
}
} // namespace

EventQueue::EventQueue(std::filesystem::path file, EventCheck isEvent)
    : mFile(std::move(file)), mIsEvent(std::move(isEvent))
{
    LoadFile();
}

void EventQueue::LoadFile()
{
    const auto loaded = engine::RecordFile::LoadText(mFile, FormatOf(mFile), {});
    if (loaded.outcome != engine::RecordFile::Outcome::Read)
    {
        // A damaged file was put aside: start empty with a fresh file at the next event.
        mNeedsRewrite = loaded.outcome == engine::RecordFile::Outcome::Damaged;
        return;
    }
    std::istringstream in(loaded.text);
    std::string line;
    bool endsWithNewline = true, damaged = false;
    while (std::getline(in, line))
    {
        endsWithNewline = !in.eof();
        if (line.empty())
            continue;
        const nlohmann::json event = engine::RecordFile::Decode(line, MAX_EVENT_DEPTH);
        if (!event.is_object())
        {
            // The last line cut short by a crash mid-append is expected and simply lost; a
            // damaged line anywhere else means someone else wrote here.
            damaged = damaged || endsWithNewline;
            mNeedsRewrite = true;
            continue;
        }
        if (mIsEvent && !mIsEvent(event))
        {
            // Whole, so no crash cut it short: someone else wrote it. It is kept aside with
            // the file, never sent.
            damaged = true;
            mNeedsRewrite = true;
            continue;
        }
        // Encoded again, so that what goes out is JSON even where the file held bytes that
        // are not UTF-8 (the decoder read them as U+FFFD).
        std::string encoded = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (encoded != line)
            mNeedsRewrite = true;
        mLines.push_back(std::move(encoded));
    }
    // An unterminated last line would swallow the next append.
    if (!endsWithNewline)
        mNeedsRewrite = true;
    if (damaged)
        engine::RecordFile::Damage(mFile, FormatOf(mFile),
                                   "has lines that are not events; the others are kept");
    if (DropOverflow())
        mNeedsRewrite = true;
    // A rewrite that fails leaves the flag set: the next change tries again.
    if (mNeedsRewrite)
        static_cast<void>(Rewrite());
}

engine::Status EventQueue::Rewrite()
{
    std::string text;
    for (const auto& line : mLines)
        text += line + "\n";
    engine::Status written = engine::SafeFile::Replace(mFile, text, 0600);
    mNeedsRewrite = !written;
    return written;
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

engine::Status EventQueue::Push(std::string line)
{
    mLines.push_back(std::move(line));
    // A full queue drops its oldest event; the file then has to lose it too.
    if (DropOverflow() || mNeedsRewrite)
        return Rewrite();
    engine::Status appended = engine::SafeFile::Append(mFile, mLines.back() + "\n", 0600);
    if (!appended)
        mNeedsRewrite = true;
    return appended;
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

engine::Status EventQueue::PopFront(size_t count)
{
    for (size_t i = 0; i < count && !mLines.empty(); ++i)
        mLines.pop_front();
    return Rewrite();
}
} // namespace services
