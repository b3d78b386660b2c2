/*
 * Exercises the small platform services on their own, without an engine: document paths, the
 * journal, address opening, app events and the font table. Each test builds its own objects, so
 * nothing carries over between them. The device test reads its result through a Journal, and the
 * font test works on real files in a temporary folder.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using namespace engine;

TEST(FilesTest, DocumentNamesMustStayInsideTheDocumentsFolder)
{
    const Files files("/docs", "/assets");
    EXPECT_EQ(files.Document("quillomat.txt"), std::filesystem::path("/docs/quillomat.txt"));
    EXPECT_EQ(files.Document("records/game.db"), std::filesystem::path("/docs/records/game.db"));
    // A refused name gives an empty path. "a/.." is refused although it only leads back to the
    // folder itself, and so is the empty name.
    for (const char* bad : {"", "../x", "..", "a/../../x", "a/..", "/etc/passwd"})
    {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(files.Document(bad).empty());
    }
    EXPECT_EQ(files.Asset("images/a.png"), std::filesystem::path("/assets/images/a.png"));
}

TEST(JournalTest, DrainReturnsEntriesOldestFirstAndEmptiesIt)
{
    Journal j;
    // An empty journal drains to an empty array, not to null.
    EXPECT_EQ(j.Drain(), nlohmann::json::array());
    j.Add(nlohmann::json::array({"sfx", "Button"}));
    j.Add(nlohmann::json::array({"url", "https://example.org"}));
    EXPECT_EQ(j.Drain(), nlohmann::json::parse(R"([["sfx","Button"],["url","https://example.org"]])"));
    EXPECT_EQ(j.Size(), 0u);
}

TEST(DeviceTest, OpenUrlRecordsEveryAddressButPassesOnlyKnownSchemes)
{
    struct Case
    {
        const char* url;
        bool openable;
    };
    // The scheme is matched without regard to case, as the HTTPS row shows. The last two rows have
    // no scheme at all and an empty one.
    const Case cases[] = {
        {"http://example.org", true},
        {"HTTPS://example.org/a?b=c", true},
        {"mailto:someone@example.org", true},
        {"market://details?id=x", true},
        {"itms-apps://itunes.example/app/1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"example.org", false},
        {":nothing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::IsOpenableUrl(c.url), c.openable) << c.url;

    Journal j;
    Device device("Desktop", "Linux", 640, 1136, Store::None, true);
    device.SetJournal(&j);
    device.OpenUrl("market://details?id=x");
    device.OpenUrl("file:///etc/passwd");
    // The journal holds what was asked for, so the refused file address is listed as well.
    EXPECT_EQ(j.Drain(),
              nlohmann::json::parse(R"([["url","market://details?id=x"],["url","file:///etc/passwd"]])"));
}

TEST(AppEventsTest, ListenersHearInSubscriptionOrderAndMayChangeTheListWhileHearing)
{
    AppEvents events;
    std::vector<std::string> heard;
    // Declared ahead of the first listener, which captures it by reference; the id is filled in
    // further down, before the first Emit.
    int third = 0;
    events.Subscribe(
        [&](AppEvent e)
        {
            heard.push_back("first " + std::to_string(static_cast<int>(e)));
            if (e == AppEvent::Suspend)
            {
                events.Unsubscribe(third); // not yet called in this round: must not be
                events.Subscribe([&](AppEvent) { heard.push_back("late"); });
            }
        });
    // The listener needs its own id, which Subscribe returns only after the lambda is built.
    // Capturing the variable by reference works because it is read later, during Emit.
    int second = 0;
    second = events.Subscribe(
        [&](AppEvent)
        {
            heard.push_back("second");
            events.Unsubscribe(second); // itself, while being called
        });
    third = events.Subscribe([&](AppEvent) { heard.push_back("third"); });

    events.Emit(AppEvent::Suspend);
    // Suspend has the value 1. The first listener drops the third and adds "late" during this
    // round, and neither is heard in it.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second"}));
    heard.clear();
    events.Emit(AppEvent::Resume);
    // Resume has the value 2. "second" removed itself in the round before, and "late" now takes
    // its turn.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "late"}));
}

TEST(FontsTest, RegistersATableRelativeToItsFolderAndFallsBackToTheFirst)
{
    // mkdtemp writes the unique name over the X's in place, so the pattern has to be a writable
    // string; afterwards it holds the folder's path.
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-fonts-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    // "Gotham Black" is the first entry with a usable file, by position and by alphabet, so a.otf
    // is the fallback expected below.
    std::ofstream(dir / "fonts.json") << R"({"Gotham Black": "a.otf", "Other": "sub/b.ttf", "Broken": 3})";
    std::ofstream(dir / "bad.json") << "not json";

    Fonts fonts;
    // With nothing registered there is no first font to fall back to, and the path is empty.
    EXPECT_TRUE(fonts.FileFor("Gotham Black").empty());
    const engine::Status bad = fonts.RegisterFromFile(dir / "bad.json");
    EXPECT_NE(bad.Message().find("is not a JSON object"), std::string::npos) << bad.Message();
    const engine::Status missing = fonts.RegisterFromFile(dir / "missing.json");
    EXPECT_NE(missing.Message().find("cannot read"), std::string::npos) << missing.Message();
    const engine::Status read = fonts.RegisterFromFile(dir / "fonts.json");
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(fonts.FileFor("Other"), dir / "sub/b.ttf");
    EXPECT_EQ(fonts.FileFor("Broken"), dir / "a.otf") << "a non-string entry is skipped";
    EXPECT_EQ(fonts.FileFor("Unknown"), dir / "a.otf");
    // Registering a known name again replaces its file.
    fonts.Register("Other", "/x.ttf");
    EXPECT_EQ(fonts.FileFor("Other"), std::filesystem::path("/x.ttf"));

    // With an error code remove_all reports a failed cleanup there instead of throwing, so it
    // cannot fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
} // namespace
