// The reminder record (notifications.json) as the notification centre finds it at start-up.
#include "FuzzSupport.h"

#include "services/NotificationCenter.h"

// Plants the input as the record, loads it with the clock at 0 and checks the pending list, then
// schedules one reminder and polls. A second centre loads the same file and must hold as many
// reminders as the first did at its end. The engine is made before both centres and outlives them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path docs = fuzzsupport::ScratchFolder("quillo-fuzz-reminders");
    fuzzsupport::Clear(docs);
    const auto file = docs / "notifications.json";
    fuzzsupport::WriteFile(file, data, size);
    fuzzsupport::Engine engine(docs);
    (*engine).GetClock().Set(0);
    size_t pending = 0;
    {
        services::NotificationCenter center(file);
        const auto list = center.Pending();
        fuzzsupport::Require(list.size() <= services::NotificationCenter::MAX_PENDING,
                             "at most MAX_PENDING wait");
        // Starting at 1 lets an empty or single-entry list pass; equal due times are allowed.
        for (size_t i = 1; i < list.size(); ++i)
            fuzzsupport::Require(list[i - 1].dueSeconds <= list[i].dueSeconds, "the earliest comes first");
        // Refused when the record already held MAX_PENDING; either way the record reads back.
        static_cast<void>(center.Schedule(60, {"r", 1, "alarm.caf"}));
        center.Poll();
        // Counted after Schedule and Poll, since either may change the list.
        pending = center.Pending().size();
    }
    std::error_code ec;
    std::filesystem::remove(docs / "notifications.json.damaged", ec);
    services::NotificationCenter again(file);
    fuzzsupport::Require(!std::filesystem::exists(docs / "notifications.json.damaged"),
                         "a written record reads back");
    fuzzsupport::Require(again.Pending().size() == pending, "the schedule survives the run");
    return 0;
}
