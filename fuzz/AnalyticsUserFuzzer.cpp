// The analytics user id record (analytics-user) as the desktop client finds it.
#include "FuzzSupport.h"

#include "services/local/DesktopAnalyticsClient.h"

// Stores the input as the user id record, starts a client on it and requires a valid id whatever
// the bytes were; a second client on the same files must report the same id.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path docs = fuzzsupport::ScratchFolder("quillo-fuzz-analytics-user");
    // The folder is shared by every run in the process, so files from the previous input must not
    // linger.
    fuzzsupport::Clear(docs);
    fuzzsupport::WriteFile(docs / "analytics-user", data, size);
    fuzzsupport::Engine engine(docs);
    services::DesktopAnalyticsClient::Options options;
    options.queueFile = docs / "analytics-queue.jsonl";
    options.userIdFile = docs / "analytics-user";
    // Declared outside the block, so it outlives the first client, which is destroyed before the
    // second starts.
    std::string id;
    {
        services::DesktopAnalyticsClient client(options);
        id = client.UserId();
        fuzzsupport::Require(services::DesktopAnalyticsClient::IsUserId(id), "the id is 32 hex digits");
        const std::string read(reinterpret_cast<const char*>(data), size);
        // Only the first 32 characters are compared, so an accepted record may have more after its
        // digits.
        if (services::DesktopAnalyticsClient::IsUserId(read))
            fuzzsupport::Require(id == read.substr(0, 32), "a good id is kept");
    }
    services::DesktopAnalyticsClient again(options);
    fuzzsupport::Require(again.UserId() == id, "the id survives the run");
    return 0;
}
