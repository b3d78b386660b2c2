// The push record (push-tags.json) as the desktop client finds it: any bytes at all.
#include "FuzzSupport.h"

#include "services/local/DesktopPushClient.h"

#include "engine/platform/SafeFile.h"

// Plants the input as the record, lets one client load it, start and store a tag, then has a
// second client load what the first left on disk. The first client lives in its own block, so it
// is gone before the file is read. A failed check aborts the process, which marks the input as a
// failing one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path docs = fuzzsupport::ScratchFolder("quillo-fuzz-push");
    fuzzsupport::Clear(docs);
    const auto file = docs / "push-tags.json";
    fuzzsupport::WriteFile(file, data, size);
    const auto& format = services::DesktopPushClient::Format();
    {
        services::DesktopPushClient client(file);
        fuzzsupport::Require(client.Tags().is_object(), "the tags are an object");
        for (const auto& [key, value] : client.Tags().items())
            fuzzsupport::Require(value.is_number_integer(), "every tag is a whole number");
        client.Start("app", std::nullopt);
        client.Tag("won:easy", 1);
    }
    // What the client wrote is compact, under the cap, and read back whole by the next run.
    const auto written = engine::SafeFile::Read(file, format.maxBytes + 1);
    fuzzsupport::Require(written.status == engine::SafeFile::Status::Ok, "the record was written");
    fuzzsupport::Require(written.text.size() <= format.maxBytes, "the record stays under its cap");
    fuzzsupport::Require(written.text.find('\n') == std::string::npos, "the record is compact");
    std::error_code ec;
    // Any .damaged file from the first load goes first, so one found after the second load can
    // only come from the second.
    std::filesystem::remove(docs / "push-tags.json.damaged", ec);
    services::DesktopPushClient again(file);
    fuzzsupport::Require(!std::filesystem::exists(docs / "push-tags.json.damaged"),
                         "a written record reads back");
    // A missing tag reads as 0 here, so it fails like a wrong value.
    fuzzsupport::Require(again.Tags().value("won:easy", 0) == 1, "the tag survives");
    return 0;
}
