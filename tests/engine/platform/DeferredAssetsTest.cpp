/*
 * Checks when calls that need late assets run: at once if nothing is expected, otherwise on
 * arrival. DeferredAssets keeps its state in statics, so the fixture resets it on both sides of
 * each test. Calls and the wait listener write to one log, which lets a single comparison check
 * their order too.
 */
#include "engine/platform/DeferredAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using engine::DeferredAssets;
using Wait = engine::DeferredAssets::Wait;

struct DeferredAssetsTest : ::testing::Test
{
    std::vector<std::string> log;

    void SetUp() override
    {
        DeferredAssets::Reset();
        DeferredAssets::SetWaitListener([this](bool waiting) { log.push_back(waiting ? "wait" : "done"); });
    }
    void TearDown() override { DeferredAssets::Reset(); }
};

TEST_F(DeferredAssetsTest, AWholeTreeRunsEveryCallAtOnce)
{
    // Without Expect the assets count as there, so the call runs inside WhenArrived and the
    // listener hears nothing.
    DeferredAssets::WhenArrived("screen", Wait::Shown, [this] { log.push_back("match"); });
    EXPECT_TRUE(DeferredAssets::Arrived());
    EXPECT_FALSE(DeferredAssets::Waiting());
    EXPECT_EQ(log, (std::vector<std::string>{"match"}));
}

TEST_F(DeferredAssetsTest, CallsWaitForTheArrivalAndTheLatestOfAKeyWins)
{
    DeferredAssets::Expect();
    DeferredAssets::WhenArrived("sounds", Wait::Quiet, [this] { log.push_back("sounds"); });
    EXPECT_FALSE(DeferredAssets::Waiting()) << "a quiet wait shows nothing";
    DeferredAssets::WhenArrived("screen", Wait::Shown, [this] { log.push_back("easy"); });
    DeferredAssets::WhenArrived("screen", Wait::Shown, [this] { log.push_back("hard"); });
    EXPECT_TRUE(DeferredAssets::Waiting());
    EXPECT_EQ(log, (std::vector<std::string>{"wait"})) << "the listener hears the first shown wait once";
    DeferredAssets::MarkArrived();
    // "done" comes before the held calls, which then run in the order asked. "hard" took the place
    // of "easy" under the key "screen".
    EXPECT_EQ(log, (std::vector<std::string>{"wait", "done", "sounds", "hard"}));
    EXPECT_FALSE(DeferredAssets::Waiting());
    // From now on nothing waits.
    DeferredAssets::WhenArrived("screen", Wait::Shown, [this] { log.push_back("again"); });
    EXPECT_EQ(log.back(), "again");
}

TEST_F(DeferredAssetsTest, ACallMayAskAgainOnArrival)
{
    DeferredAssets::Expect();
    // The inner request is made while MarkArrived is running the outer one. It already counts as
    // arrived, so it runs at once and no second "wait" is logged.
    DeferredAssets::WhenArrived(
        "screen", Wait::Shown,
        [this] { DeferredAssets::WhenArrived("popup", Wait::Shown, [this] { log.push_back("popup"); }); });
    DeferredAssets::MarkArrived();
    EXPECT_EQ(log, (std::vector<std::string>{"wait", "done", "popup"}));
}
} // namespace
