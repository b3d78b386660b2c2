#include "services/local/EventQueue.h"

#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
namespace fs = std::filesystem;

class EventQueueTest : public ::testing::Test
{
  protected:
    void SetUp() override { file = dir / "queue.jsonl"; }
    std::string Text()
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    testsupport::TempDir temp{"quillo-queue"};
    fs::path dir = temp.Path(), file;
};

TEST_F(EventQueueTest, PopRewritesTheRestThroughATemporaryFile)
{
    services::EventQueue q(file);
    ASSERT_TRUE(q.Push(R"({"n":1})"));
    ASSERT_TRUE(q.Push(R"({"n":2})"));
    ASSERT_TRUE(q.Push(R"({"n":3})"));
    EXPECT_EQ(q.FrontBatch(2), R"([{"n":1},{"n":2}])");
    ASSERT_TRUE(q.PopFront(2));
    EXPECT_EQ(Text(), "{\"n\":3}\n");
    EXPECT_FALSE(fs::exists(dir / "queue.jsonl.tmp"));
    EXPECT_EQ(services::EventQueue(file).Size(), 1u);
}

TEST_F(EventQueueTest, ALineCutShortByACrashIsDroppedAndTheNextAppendStandsAlone)
{
    std::ofstream(file, std::ios::binary) << "{\"n\":1}\nnot json\n{\"n\":2}\n{\"n\":3,\"cut";
    services::EventQueue q(file);
    EXPECT_EQ(q.Size(), 2u);
    ASSERT_TRUE(q.Push(R"({"n":4})"));
    EXPECT_EQ(Text(), "{\"n\":1}\n{\"n\":2}\n{\"n\":4}\n");
    EXPECT_EQ(services::EventQueue(file).Size(), 3u);
}
TEST_F(EventQueueTest, DamageBeforeTheLastLineOrAnOddFileIsKeptAside)
{
    // "not json" above is damage no crash makes: the file as it was is kept aside.
    const std::string text = "{\"n\":1}\nnot json\n" + std::string(70, '[') + "\n{\"n\":2}\n";
    std::ofstream(file, std::ios::binary) << text;
    services::EventQueue q(file);
    EXPECT_EQ(q.Size(), 2u);
    EXPECT_EQ(Text(), "{\"n\":1}\n{\"n\":2}\n");
    std::ifstream in(dir / "queue.jsonl.damaged", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text);

    // A cut last line alone is what a crash leaves: nothing is kept aside for it.
    fs::remove(dir / "queue.jsonl.damaged");
    std::ofstream(file, std::ios::binary) << "{\"n\":1}\n{\"n\":2";
    EXPECT_EQ(services::EventQueue(file).Size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "queue.jsonl.damaged"));

    // A folder at the name is moved, and the queue works again.
    fs::remove(file);
    fs::create_directory(file);
    services::EventQueue fresh(file);
    EXPECT_TRUE(fresh.Push(R"({"n":5})"));
    EXPECT_EQ(Text(), "{\"n\":5}\n");
    EXPECT_TRUE(fs::is_directory(dir / "queue.jsonl.damaged"));
}

TEST_F(EventQueueTest, AFullQueueDropsItsOldestEventsFirst)
{
    constexpr size_t MAX = services::EventQueue::MAX_EVENTS;
    {
        std::ofstream out(file, std::ios::binary);
        for (size_t i = 0; i < MAX + 500; ++i)
            out << "{\"n\":" << i << "}\n";
    }
    // A file left over the cap is cut to nine tenths of it on loading, newest kept.
    services::EventQueue q(file);
    EXPECT_EQ(q.Size(), MAX - MAX / 10);
    EXPECT_EQ(q.FrontBatch(1), "[{\"n\":" + std::to_string(MAX + 500 - q.Size()) + "}]");
    while (q.Size() < MAX)
        ASSERT_TRUE(q.Push("{\"n\":\"more\"}"));
    EXPECT_EQ(q.Dropped(), 1500u);
    // One more: the queue never holds more than the cap, in memory or on disk.
    ASSERT_TRUE(q.Push("{\"n\":\"last\"}"));
    EXPECT_EQ(q.Size(), MAX - MAX / 10);
    EXPECT_EQ(services::EventQueue(file).Size(), q.Size());
    EXPECT_NE(Text().rfind("{\"n\":\"last\"}\n"), std::string::npos);
}
} // namespace
