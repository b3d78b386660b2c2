/*
 * Checks the entries that analytics events and tags leave in the service log, and how a difficulty
 * becomes an area name and a tag key. The fixture starts a run and then initialises the helper, so
 * the tests can send events at once. One test removes the current services to show that sending
 * then has no effect.
 */
#include "game/online/AnalyticsHelper.h"

#include "game/core/Constants.h"
#include "game/online/ServiceModulesTest.h"

namespace
{
using game::AnalyticsHelper;
using nlohmann::json;

class AnalyticsHelperTest : public servicemodules::ServiceModulesTest
{
  protected:
    void SetUp() override
    {
        ServiceModulesTest::SetUp();
        StartRun();
        AnalyticsHelper::Get().Init();
    }
};

TEST_F(AnalyticsHelperTest, EventsAndTagsAreRecordedInTheDriversShape)
{
    auto& a = AnalyticsHelper::Get();
    // Normal difficulty is reported under the area "Easy", as the first expected entry shows.
    a.Event(AnalyticsHelper::LEVEL_WIN, 11, AnalyticsHelper::AreaOf(game::DIFFICULTY_NORMAL));
    a.Event(AnalyticsHelper::LEVEL_LOST, 10, "Easy");
    a.Event(AnalyticsHelper::SCORE_POST, 23.46, "Hard");
    // The value and area left out here are logged as null; the entry keeps its four places.
    a.Event(AnalyticsHelper::INSTRUCTIONS_CLICKED);
    a.Tag("won:easy", 1);
    const auto log = ServiceLog();
    EXPECT_EQ(log, (std::vector<json>{{"analytics", "level:win", 11, "Easy"},
                                      {"analytics", "level:lost", 10, "Easy"},
                                      {"analytics", "score:post", 23.46, "Hard"},
                                      {"analytics", "instructions:clicked", nullptr, nullptr},
                                      {"tag", "won:easy", 1}}));
    // JSON comparison treats 11 and 11.0 as equal, so only the printed text can show that the
    // count stayed a whole number.
    EXPECT_EQ(log[0].dump(), R"(["analytics","level:win",11,"Easy"])") << "a box count has no fraction";
}

TEST_F(AnalyticsHelperTest, ModesNameTheAreaAndTheTags)
{
    // Four difficulties share three areas: normal uses the area and both tag keys of easy.
    const std::tuple<game::Difficulty, const char*, const char*, const char*> rows[] = {
        {game::DIFFICULTY_EASY, "Easy", "won:easy", "lost:easy"},
        {game::DIFFICULTY_NORMAL, "Easy", "won:easy", "lost:easy"},
        {game::DIFFICULTY_HARD, "Hard", "won:hard", "lost:hard"},
        {game::DIFFICULTY_EXTREME, "Extreme", "won:extreme", "lost:extreme"},
    };
    for (const auto& [difficulty, area, won, lost] : rows)
    {
        EXPECT_EQ(AnalyticsHelper::AreaOf(difficulty), area);
        EXPECT_EQ(AnalyticsHelper::TagKey(true, difficulty), won);
        EXPECT_EQ(AnalyticsHelper::TagKey(false, difficulty), lost);
    }
}

TEST_F(AnalyticsHelperTest, TheSecretKeyNeverReachesTheJournal)
{
    const auto secret = game::Settings::Get().String("analytics.secretKey");
    // Makes sure a full key was read, so that the search below looks for a real value.
    ASSERT_EQ(secret.size(), 40u);
    AnalyticsHelper::Get().Init();
    AnalyticsHelper::Get().Event(AnalyticsHelper::RATE_IMPRESSION);
    Frames(2);
    EXPECT_EQ(Eng().GetJournal().Drain().dump().find(secret), std::string::npos);
}

TEST_F(AnalyticsHelperTest, WithoutServicesNothingHappens)
{
    // Events and tags go out through the current services. With none set, both calls return
    // without logging anything.
    services::SetCurrent(nullptr);
    AnalyticsHelper::Get().Event(AnalyticsHelper::LEVEL_WIN, 3, "Hard");
    AnalyticsHelper::Get().Tag("won:hard", 2);
    EXPECT_TRUE(ServiceLog().empty());
}
} // namespace
