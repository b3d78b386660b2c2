#include "services/Services.h"
#include "services/desktop/DesktopPushClient.h"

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
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

TEST(DesktopServicesTest, TheClientsKeepTheirRecordsInTheDocumentsFolder)
{
    servicestest::TestEngine eng;
    const auto docs = eng.Docs() / "nested";
    {
        auto s = services::MakeDesktopServices({docs, "", ""});
        ASSERT_TRUE(s->analytics && s->push && s->gameNetwork && s->facebook && s->notifications && s->store);
        s->notifications->Schedule(172800, {"Bored? Come play!", 1, "alarm.caf"});
        s->push->Start("00000000-0000-4000-8000-000000000000", std::nullopt);
        s->push->Tag("won:easy", 1);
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
    const char* planted[] = {"analytics-queue.jsonl.tmp", "push-tags.json.tmp",     "analytics-user",
                             "analytics-queue.jsonl",     "notifications.json.tmp", "notifications.json"};
    for (const char* name : planted)
    {
        SCOPED_TRACE(name);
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
            s->notifications->Schedule(60, {});
            eng.Frame();
        }
        std::ifstream in(victim);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "precious");
        EXPECT_EQ(ReadJson(docs / "push-tags.json")["tags"]["won:easy"], 1);
    }
}
} // namespace
