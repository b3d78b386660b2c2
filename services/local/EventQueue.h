#pragma once

#include "engine/core/Result.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace services
{
// A queue of encoded events kept in an append-only file of JSON lines. New events are
// appended as they come; delivered ones are dropped from the front by writing the rest to a
// temporary file and renaming it over the queue, so the file on disk is always either the
// old or the new queue. Whatever the file holds when the program starts is queued again, line
// by line, if it is an event: one JSON object that passes the owner's check of an event's
// shape. A line that is not (someone else wrote it) is never sent: the file is kept aside
// whole and the events rewritten without it.
// The queue holds at most MAX_EVENTS: with no collector to deliver to it would otherwise
// grow for ever, so beyond that the oldest events are dropped first (a tenth of the queue at
// a time).
class EventQueue
{
  public:
    static constexpr size_t MAX_EVENTS = 10000;

    // Whether a decoded line is an event the owner would have queued.
    using EventCheck = std::function<bool(const nlohmann::json&)>;

    // Without a check, any JSON object is an event.
    explicit EventQueue(std::filesystem::path file, EventCheck isEvent = {});

    // Appends one event (a JSON text without line breaks). Fails when the file could not be
    // written; the event is still queued in memory.
    engine::Status Push(std::string line);
    // The first `count` events, as a JSON array.
    std::string FrontBatch(size_t count) const;
    // Drops the first `count` events and rewrites the file. Fails when the rewrite failed:
    // the file then still holds the dropped events until the next successful rewrite, so
    // after a crash they may be delivered twice, but none is lost.
    engine::Status PopFront(size_t count);

    size_t Size() const { return mLines.size(); }
    bool Empty() const { return mLines.empty(); }
    const std::filesystem::path& File() const { return mFile; }
    // Events dropped from the front because the queue was full, since it was made.
    size_t Dropped() const { return mDropped; }

  private:
    void LoadFile();
    engine::Status Rewrite();
    // Drops the oldest events beyond MAX_EVENTS; true when it dropped any.
    bool DropOverflow();

    std::filesystem::path mFile;
    EventCheck mIsEvent;
    std::deque<std::string> mLines;
    // Set when the file's contents differ from memory (a damaged line was skipped, or a
    // write failed): the next change rewrites the file instead of appending to it.
    bool mNeedsRewrite = false;
    size_t mDropped = 0;
};
} // namespace services
