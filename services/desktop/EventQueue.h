#pragma once

#include <deque>
#include <filesystem>
#include <string>

namespace services
{
// A queue of encoded events kept in an append-only file of JSON lines. New events are
// appended as they come; delivered ones are dropped from the front by writing the rest to a
// temporary file and renaming it over the queue, so the file on disk is always either the
// old or the new queue. Whatever the file holds when the program starts is queued again.
class EventQueue
{
  public:
    explicit EventQueue(std::filesystem::path file);

    // Appends one event (a JSON text without line breaks). False when the file could not
    // be written; the event is still queued in memory.
    bool Push(std::string line);
    // The first `count` events, as a JSON array.
    std::string FrontBatch(size_t count) const;
    // Drops the first `count` events and rewrites the file. False when the rewrite failed:
    // the file then still holds the dropped events until the next successful rewrite, so
    // after a crash they may be delivered twice, but none is lost.
    bool PopFront(size_t count);

    size_t Size() const { return mLines.size(); }
    bool Empty() const { return mLines.empty(); }
    const std::filesystem::path& File() const { return mFile; }

  private:
    void LoadFile();
    bool Rewrite();

    std::filesystem::path mFile;
    std::deque<std::string> mLines;
    // Set when the file's contents differ from memory (a damaged line was skipped, or a
    // write failed): the next change rewrites the file instead of appending to it.
    bool mNeedsRewrite = false;
};
} // namespace services
