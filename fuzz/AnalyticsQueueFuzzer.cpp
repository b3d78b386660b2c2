// The analytics event queue (analytics-queue.jsonl) as the desktop client finds it: only
// lines of an event's shape are queued, and each goes out as part of a JSON array.
#include "FuzzSupport.h"

#include "services/local/DesktopAnalyticsClient.h"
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
        services::EventQueue queue(file, &services::DesktopAnalyticsClient::IsEvent);
        fuzzsupport::Require(queue.Size() <= services::EventQueue::MAX_EVENTS, "at most MAX_EVENTS");
        const std::string batch = queue.FrontBatch(queue.Size());
        const nlohmann::json events = nlohmann::json::parse(batch, nullptr, false);
        fuzzsupport::Require(events.is_array(), "a batch is JSON");
        for (const auto& event : events)
            fuzzsupport::Require(services::DesktopAnalyticsClient::IsEvent(event), "only events are queued");
        // The temporary folder takes every write; what counts is that the queue reads back.
        static_cast<void>(
            queue.Push(R"({"category":"design","user_id":"u","session_id":"s","platform":"linux",)"
                       R"("client_ts":0,"event_uuid":"e","event_id":"level:win"})"));
        if (queue.Size() > 1)
            static_cast<void>(queue.PopFront(1));
        queued = queue.Size();
    }
    services::EventQueue again(file, &services::DesktopAnalyticsClient::IsEvent);
    fuzzsupport::Require(again.Size() == queued, "the queue survives the run");
    return 0;
}
