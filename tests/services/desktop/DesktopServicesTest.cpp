/*
 * Runs the desktop set of service clients against real files and checks what they leave in the
 * documents folder. Where the whole set is used, the clients live in an inner block and the files
 * are read after it, so anything written on closing is included. The push record gets the closest
 * look: a client reads it when constructed, moves one it cannot use to a name ending in .damaged,
 * and later writes its own compact form.
 */
#include "services/Services.h"
#include "services/local/DesktopPushClient.h"

#include "services/ServicesTestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
using nlohmann::json;

json ReadJson(const std::filesystem::path& file)
{
    // A missing or malformed file becomes a discarded value here rather than an exception.
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

TEST(DesktopServicesTest, TheClientsKeepTheirRecordsInTheDocumentsFolder)
{
    servicestest::TestEngine eng;
    // The test does not create this folder itself, so the clients have to.
    const auto docs = eng.Docs() / "nested";
    {
        auto s = services::MakeDesktopServices({docs, "", ""});
        ASSERT_TRUE(s->analytics && s->push && s->gameNetwork && s->facebook && s->notifications && s->store);
        EXPECT_TRUE(s->notifications->Schedule(172800, {"Bored? Come play!", 1, "alarm.caf"}));
        s->push->Start("00000000-0000-4000-8000-000000000000", std::nullopt);
        s->push->Tag("won:easy", 1);
        // A second value for a tag replaces the first, which is why a single "won:easy" with 2 is
        // expected below.
        s->push->Tag("won:easy", 2);
        s->push->Tag("lost:hard", 1);
        s->analytics->Start("k", "secret-value", "1.0");
        s->analytics->Event("design", {{"event_id", "level:win"}, {"value", 3}, {"area", "Hard"}});
        s->gameNetwork->Init(services::GameNetwork::GooglePlayGames, {});
        eng.Frame();
    }
    EXPECT_EQ(ReadJson(docs / "push-tags.json")["tags"], (json{{"won:easy", 2}, {"lost:hard", 1}}));
    EXPECT_TRUE(std::filesystem::exists(docs / "analytics-queue.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(docs / "gamenet.db"));
    EXPECT_EQ(ReadJson(docs / "notifications.json")["scheduled"].size(), 1u);

    // The tags are still there for the next run's client.
    services::DesktopPushClient again(docs / "push-tags.json");
    EXPECT_EQ(again.Tags()["won:easy"], 2);
}
// Every file the clients write goes through a new temporary file or a link-refusing append:
// a link planted under any of their names never carries a write to what it points at.
TEST(DesktopServicesTest, LinksPlantedUnderTheirFileNamesRedirectNothing)
{
    servicestest::TestEngine eng;
    const auto docs = eng.Docs();
    const auto victim = docs / "victim.txt";
    // Temporary and final names are both covered, one link per round, so a failure points at a
    // single name.
    const char* planted[] = {"analytics-queue.jsonl.tmp", "push-tags.json.tmp",     "analytics-user",
                             "analytics-queue.jsonl",     "notifications.json.tmp", "notifications.json"};
    for (const char* name : planted)
    {
        SCOPED_TRACE(name);
        // Clears the link and the files of the round before. remove_all deletes a link itself and
        // does not follow it.
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs);
        std::ofstream(victim) << "precious";
        std::filesystem::create_symlink(victim, docs / name);
        {
            auto s = services::MakeDesktopServices({docs, "", ""});
            s->push->Start("00000000-0000-4000-8000-000000000000", std::nullopt);
            s->push->Tag("won:easy", 1);
            s->analytics->Start("k", "secret-value", "1.0");
            for (int i = 0; i < 3; ++i)
                s->analytics->Event("design", {{"event_id", "level:win"}});
            s->notifications->SetBadge(0);
            EXPECT_TRUE(s->notifications->Schedule(60, {}));
            eng.Frame();
        }
        // Read once the clients are gone, so writes made while they close are checked too.
        std::ifstream in(victim);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "precious");
        // Leaving the target alone is not enough: the tag must also have been stored under its
        // proper name.
        EXPECT_EQ(ReadJson(docs / "push-tags.json")["tags"]["won:easy"], 1);
    }
}

std::string ReadAll(const std::filesystem::path& file)
{
    // Binary mode leaves the bytes untranslated, since callers compare exact text and size.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One value nested this deep, in the shape of the push record's tags.
std::string Nested(size_t depth)
{
    // Nested(2) gives "won:easy":[[]], so the nesting takes twice the depth in bytes and the JSON
    // stays well formed.
    return R"({"appId":"a","tags":{"won:easy":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
}

TEST(DesktopServicesTest, APushRecordOfAnyShapeIsPutAsideAndTheNextIsWrittenCompactly)
{
    servicestest::TestEngine eng;
    const auto file = eng.Docs() / "push-tags.json";
    // These are all well-formed JSON; what is wrong is the shape or the size. A tag of 1.5 is not
    // a whole number, an appId is a number, and tags or the whole record is an array.
    const std::string cases[] = {
        Nested(520000), // 1 MB of nesting: once re-written indented, gigabytes
        Nested(30000),
        Nested(5000),
        R"({"appId":"a","tags":{"won:easy":1.5}})",
        R"({"appId":7,"tags":{}})",
        R"({"tags":[]})",
        "[1]",
        std::string(70000, ' ') + "{}", // over the cap
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text.substr(0, 40));
        std::filesystem::remove(eng.Docs() / "push-tags.json.damaged");
        std::ofstream(file, std::ios::binary) << text;
        ::testing::internal::CaptureStderr();
        // The record is read in the constructor, so stderr is captured around this line alone.
        services::DesktopPushClient client(file);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("push-tags.json"), std::string::npos) << said;
        EXPECT_TRUE(client.Tags().empty());
        EXPECT_EQ(ReadAll(eng.Docs() / "push-tags.json.damaged"), text) << "kept aside as it was";
        client.Start("app", std::nullopt);
        client.Tag("won:easy", 3);
        // The exact text shows that nothing of the refused record was carried over and that no
        // indentation is written.
        EXPECT_EQ(ReadAll(file), R"({"appId":"app","tags":{"won:easy":3}})");
    }
}

TEST(DesktopServicesTest, APushRecordNeverGrowsFromWhatItRead)
{
    servicestest::TestEngine eng;
    const auto file = eng.Docs() / "push-tags.json";
    // Indented and with a key the client does not keep, as an older writer may have left it;
    // a tag beyond an int is clamped.
    const std::string text =
        "{\n  \"appId\": \"app\",\n  \"extra\": [1, 2, 3],\n  \"tags\": {\n    \"won:easy\": "
        "99999999999,\n    \"lost:hard\": 1\n  }\n}\n";
    std::ofstream(file) << text;
    // The first run reads the indented text and the next two read what the run before them wrote,
    // so growth from run to run would show.
    for (int run = 0; run < 3; ++run)
    {
        services::DesktopPushClient client(file);
        EXPECT_EQ(client.Tags(), (json{{"won:easy", 2147483647}, {"lost:hard", 1}}));
        // No tag is set in this test; loading and starting alone lead to the rewritten record
        // checked below.
        client.Start("app", std::nullopt);
        EXPECT_LE(ReadAll(file).size(), text.size());
    }
    // The "extra" key is gone, 99999999999 has become the largest int, and the tags are in key
    // order, as the JSON library sorts them.
    EXPECT_EQ(ReadAll(file), R"({"appId":"app","tags":{"lost:hard":1,"won:easy":2147483647}})");
    // An unknown key and a value that had to be clamped do not count as damage.
    EXPECT_FALSE(std::filesystem::exists(eng.Docs() / "push-tags.json.damaged"));
}

TEST(DesktopServicesTest, OddThingsAtTheTemporaryNamesNeverStopAWrite)
{
    servicestest::TestEngine eng;
    const auto docs = eng.Docs();
    // A directory with something in it can neither be opened for writing nor deleted by a plain
    // remove, so the clients must get it out of the way by other means.
    for (const char* name : {"push-tags.json.tmp", "notifications.json.tmp", "analytics-queue.jsonl.tmp"})
        std::filesystem::create_directories(docs / name / "inside");
    {
        auto s = services::MakeDesktopServices({docs, "", ""});
        s->push->Start("app", std::nullopt);
        s->push->Tag("won:easy", 1);
        EXPECT_TRUE(s->notifications->Schedule(60, {"r", 1, ""}));
        s->analytics->Start("k", "secret-value", "1.0");
        s->analytics->Event("design", {{"event_id", "level:win"}});
        eng.Frame();
    }
    EXPECT_EQ(ReadJson(docs / "push-tags.json")["tags"]["won:easy"], 1);
    EXPECT_EQ(ReadJson(docs / "notifications.json")["scheduled"].size(), 1u);
    // The subfolder is still there, so the directory was moved aside whole and not deleted.
    EXPECT_TRUE(std::filesystem::is_directory(docs / "push-tags.json.tmp.damaged" / "inside"));
}
} // namespace
