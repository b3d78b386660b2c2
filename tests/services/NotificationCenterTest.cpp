/*
 * Exercises a notification schedule that is kept in a JSON record and delivered to a listener as
 * the engine's clock moves. A test starts the engine at a chosen epoch second and then builds a
 * center on the record; a second center built on the same path plays the part of the next run.
 * Delays are asked for in seconds but stored as absolute epoch seconds, so a later start finds
 * less time left, or finds the entry already past. Both the center's state and the file are
 * checked, because changes are expected on disk while the center is still alive.
 */
#include "services/NotificationCenter.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
using nlohmann::json;
using services::LocalNotification;
using services::NotificationCenter;

// The hand-written records depend on this value: an entry at 1700000100 is 100 seconds ahead of it
// and one at 1800000000 far ahead, so both stay pending.
constexpr int64_t EPOCH = 1700000000;

// Runs of the program on one documents folder, each starting at a wall-clock time the test
// names.
class NotificationCenterTest : public ::testing::Test
{
  protected:
    // The tests call this before they build a center. A second call within a test begins a new run
    // over the same documents folder, with the wall clock at the new time.
    void StartAt(int64_t epochSeconds)
    {
        engine::EngineConfig cfg;
        cfg.startEpochSeconds = epochSeconds;
        mEngine.Start(cfg);
    }
    std::filesystem::path Record() const { return mEngine.Docs() / "notifications.json"; }
    json RecordOnDisk() const
    {
        // With exceptions off, a missing or malformed file parses to a discarded value instead of
        // throwing here.
        std::ifstream in(Record());
        return json::parse(in, nullptr, false);
    }
    // Moves the clock to `seconds` after the start of the run, in one frame.
    void StepToSecond(double seconds) { mEngine->StepTo(seconds * 1000.0); }

    // Centers are locals of the test bodies, so they are destroyed before this fixture member and
    // never outlive the engine.
    testsupport::TestEngine mEngine{"quillo-notifications"};
};

std::vector<int64_t> DueTimes(const services::LocalNotificationClient& client)
{
    // The client's own order is kept, so a comparison with the result checks the sorting as well
    // as the times.
    std::vector<int64_t> due;
    for (const auto& p : client.Pending())
        due.push_back(p.dueSeconds);
    return due;
}

TEST_F(NotificationCenterTest, TheScheduleOutlivesTheRunAndCancellingClearsIt)
{
    StartAt(EPOCH);
    {
        NotificationCenter center(Record());
        center.SetBadge(3);
        // The entry at 60 is added between the two at 600. The expected list therefore shows that
        // the order is by due time, and that equal times keep the order in which they were
        // scheduled.
        EXPECT_TRUE(center.Schedule(600, {"later", 2, "alarm.caf"}));
        EXPECT_TRUE(center.Schedule(60, {"sooner", 1, "alarm.caf"}));
        EXPECT_TRUE(center.Schedule(600, {"same time, scheduled after", 3, "alarm.caf"}));
        // A negative delay is refused and adds nothing: the list below still has three entries.
        EXPECT_FALSE(center.Schedule(-1, {"in the past", 4, "alarm.caf"}));
        EXPECT_EQ(DueTimes(center), (std::vector<int64_t>{EPOCH + 60, EPOCH + 600, EPOCH + 600}));
    }
    // The delay of 60 is on disk as EPOCH + 60. An absolute time needs no correction when the next
    // run starts later.
    EXPECT_EQ(RecordOnDisk()["scheduled"][0],
              json({{"at", EPOCH + 60}, {"alert", "sooner"}, {"badge", 1}, {"sound", "alarm.caf"}}));

    // Thirty seconds later the next run finds the same absolute times, and the badge.
    StartAt(EPOCH + 30);
    NotificationCenter again(Record());
    EXPECT_EQ(again.Badge(), 3);
    ASSERT_EQ(again.Pending().size(), 3u);
    EXPECT_EQ(again.Pending()[1].notification.alert, "later");
    EXPECT_EQ(again.Pending()[2].notification.alert, "same time, scheduled after");
    // Cancelling empties the list in memory and rewrites the record at once, without waiting for a
    // frame or for the center to close.
    again.CancelAll();
    EXPECT_TRUE(again.Pending().empty());
    EXPECT_TRUE(RecordOnDisk()["scheduled"].empty());
}

TEST_F(NotificationCenterTest, WhileRunningANotificationArrivesOnTheFirstFrameAtItsTime)
{
    StartAt(EPOCH);
    NotificationCenter center(Record());
    std::vector<std::string> arrived;
    center.SetListener([&](const LocalNotification& n) { arrived.push_back(n.alert); });
    EXPECT_TRUE(center.Schedule(10, {"a", 1, "alarm.caf"}));
    EXPECT_TRUE(center.Schedule(10, {"b", 2, "alarm.caf"}));
    EXPECT_TRUE(center.Schedule(20, {"c", 3, "alarm.caf"}));

    // This is 9990 ms, ten short of the due time, so a center that rounded to whole seconds would
    // show up here.
    StepToSecond(9.99);
    EXPECT_TRUE(arrived.empty());
    // Both entries due at 10 arrive in this single frame, in scheduling order, and leave the
    // record, where only "c" remains.
    StepToSecond(10);
    EXPECT_EQ(arrived, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(RecordOnDisk()["scheduled"].size(), 1u);
    // What a listener schedules for now arrives on the next frame, not in the same pass.
    center.SetListener(
        [&](const LocalNotification& n)
        {
            arrived.push_back(n.alert);
            EXPECT_TRUE(center.Schedule(0, {n.alert + "+", 4, "alarm.caf"}));
        });
    // One step from 10 to 25 passes the due time of "c". Its listener schedules "c+" with a delay
    // of 0, which is due already but has to stay pending until the next frame; otherwise a
    // listener like this one would keep a single pass going forever.
    StepToSecond(25);
    EXPECT_EQ(arrived, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(center.Pending().size(), 1u);
    // "c+" arrives now and its listener schedules "c++" in turn, which is absent from the list
    // because it too has to wait a frame.
    StepToSecond(25.1);
    EXPECT_EQ(arrived, (std::vector<std::string>{"a", "b", "c", "c+"}));
}

TEST_F(NotificationCenterTest, NotificationsDueWhileTheProgramWasClosedArrivedThenAndLeaveTheirBadge)
{
    StartAt(EPOCH);
    {
        NotificationCenter center(Record());
        center.SetBadge(0);
        for (int badge = 1; badge <= 3; ++badge)
            EXPECT_TRUE(center.Schedule(badge * 100, {"r" + std::to_string(badge), badge, "alarm.caf"}));
    }
    // At 250 seconds r1 (100) and r2 (200) are past and r3 (300) is not, so the badge is 2, from
    // the later of the two past entries.
    StartAt(EPOCH + 250);
    NotificationCenter center(Record());
    int heard = 0;
    center.SetListener([&](const LocalNotification&) { ++heard; });
    EXPECT_EQ(center.Badge(), 2);
    ASSERT_EQ(center.Pending().size(), 1u);
    EXPECT_EQ(center.Pending()[0].notification.alert, "r3");
    // The past entries are gone from the file as soon as the center is built, so a further run
    // would not count them again.
    EXPECT_EQ(RecordOnDisk()["scheduled"].size(), 1u);
    // The frame gives a late delivery the chance to show itself: entries settled at construction
    // must not reach a listener that was set afterwards.
    mEngine.Frame();
    EXPECT_EQ(heard, 0);
}

TEST_F(NotificationCenterTest, ADamagedRecordIsAnEmptyOne)
{
    StartAt(EPOCH);
    // The last text is valid JSON, but its badge is a string, one entry has no time and the other
    // is not an object.
    for (const char* text :
         {"{not json", "[1, 2]", R"({"badge": "x", "scheduled": [{"alert": "no time"}, 7]})"})
    {
        SCOPED_TRACE(text);
        std::ofstream(Record()) << text;
        NotificationCenter center(Record());
        EXPECT_EQ(center.Badge(), 0);
        EXPECT_TRUE(center.Pending().empty());
    }
    // Entries that carry a time are kept, their missing fields empty.
    std::ofstream(Record()) << R"({"scheduled": [{"at": 1800000000, "badge": 2}, {"at": 1700000100}]})";
    NotificationCenter center(Record());
    // The record names the later time first, so this also shows that entries are sorted when read.
    EXPECT_EQ(DueTimes(center), (std::vector<int64_t>{1700000100, 1800000000}));
    EXPECT_EQ(center.Pending()[1].notification.badge, 2);
}

TEST_F(NotificationCenterTest, ARecordOfMoreThanItsEntriesOrOfWrongTypesIsPutAside)
{
    StartAt(EPOCH);
    // 115,000 reminders long past: once read in quadratic time, now refused by count and size.
    std::string many = R"({"badge":1,"scheduled":[)";
    for (int i = 0; i < 115000; ++i)
        many += std::string(i ? "," : "") + R"({"at":)" + std::to_string(1000 + i) + R"(,"badge":1})";
    many += "]}";
    std::string sixtyFive = R"({"scheduled":[)";
    // The <= makes MAX_PENDING + 1 entries. Each is valid by itself, so the count alone causes the
    // refusal.
    for (size_t i = 0; i <= NotificationCenter::MAX_PENDING; ++i)
        sixtyFive += std::string(i ? "," : "") + R"({"at":1800000000})";
    sixtyFive += "]}";
    for (const std::string& text : {many, sixtyFive, std::string("{not json"), std::string("[1, 2]"),
                                    std::string(R"({"badge": "x", "scheduled": [{"alert": "no time"}, 7]})"),
                                    std::string(R"({"scheduled": [{"at": 1.5}]})"),
                                    std::string(R"({"scheduled": [{"at": 1, "alert": 3}]})")})
    {
        SCOPED_TRACE(text.substr(0, 60));
        // Removed for each case, so that the file found below must come from this one.
        std::filesystem::remove(mEngine.Docs() / "notifications.json.damaged");
        std::ofstream(Record()) << text;
        NotificationCenter center(Record());
        EXPECT_EQ(center.Badge(), 0);
        EXPECT_TRUE(center.Pending().empty());
        EXPECT_TRUE(std::filesystem::exists(mEngine.Docs() / "notifications.json.damaged"));
    }
    // The record holds at most MAX_PENDING: one more is refused, so what is written is read.
    NotificationCenter center(Record());
    // The last record of the loop was put aside, so this center starts empty and has room for
    // exactly MAX_PENDING entries.
    for (size_t i = 0; i < NotificationCenter::MAX_PENDING; ++i)
        EXPECT_TRUE(center.Schedule(60 + static_cast<int64_t>(i), {}));
    // The delay of 60 was accepted a moment ago; only the full list makes it fail now.
    EXPECT_FALSE(center.Schedule(60, {}));
    NotificationCenter again(Record());
    EXPECT_EQ(again.Pending().size(), NotificationCenter::MAX_PENDING);
}

TEST_F(NotificationCenterTest, AllPastRemindersLeaveAtOnceWithTheLastBadge)
{
    StartAt(EPOCH);
    std::string text = R"({"badge":0,"scheduled":[)";
    // Entry i is due at EPOCH - 63 + i with badge i + 1: the first at EPOCH - 63 with badge 1, the
    // last at EPOCH - 1 with badge 63.
    for (int i = 0; i < 63; ++i)
        text += std::string(i ? "," : "") + R"({"at":)" + std::to_string(EPOCH - 63 + i) + R"(,"badge":)" +
                std::to_string(i + 1) + "}";
    // The largest 64-bit time is still ahead, so this entry stays pending, and its badge is too
    // big for an int.
    text += R"(,{"at":9223372036854775807,"badge":99999999999}]})";
    std::ofstream(Record()) << text;
    ASSERT_FALSE(std::filesystem::exists(mEngine.Docs() / "notifications.json.damaged"));
    NotificationCenter center(Record());
    // The badge of 0 in the record gives way to that of the latest past entry.
    EXPECT_EQ(center.Badge(), 63);
    ASSERT_EQ(center.Pending().size(), 1u);
    EXPECT_EQ(center.Pending()[0].notification.badge, 2147483647) << "clamped into an int";
}
} // namespace
