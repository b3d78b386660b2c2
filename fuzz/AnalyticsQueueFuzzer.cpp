// The analytics event queue (analytics-queue.jsonl) as the desktop client finds it.
#include "FuzzSupport.h"

#include "services/local/EventQueue.h"

#include "engine/platform/RecordFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path docs = fuzzsupport::ScratchFolder("quillo-fuzz-analytics-queue");
    fuzzsupport::Clear(docs);
    const auto file = docs / "analytics-queue.jsonl";
    fuzzsupport::WriteFile(file, data, size);
    size_t queued = 0;
    {
        services::EventQueue queue(file);
        fuzzsupport::Require(queue.Size() <= services::EventQueue::MAX_EVENTS, "at most MAX_EVENTS");
        // Every queued event goes out as part of a JSON array.
        const std::string batch = queue.FrontBatch(queue.Size());
        fuzzsupport::Require(nlohmann::json::accept(batch), "a batch is JSON");
        queue.Push(R"({"event_id":"level:win"})");
        if (queue.Size() > 1)
            queue.PopFront(1);
        queued = queue.Size();
    }
    services::EventQueue again(file);
    fuzzsupport::Require(again.Size() == queued, "the queue survives the run");
    return 0;
}
