/*
 * Exercises an analytics client that keeps events in a queue file, one JSON object per line, and
 * posts them in signed batches when it has a collector address. Events leave the queue after a
 * successful answer; after a failed one they stay on disk and wait out a backoff on the engine's
 * clock. The delivery tests use a loopback server that answers from its own thread, so they turn
 * frames with short real pauses until the client is idle. A new client on the same files plays the
 * part of the next run.
 */
#include "services/local/DesktopAnalyticsClient.h"

#include "services/ServicesTestEngine.h"
#include "services/local/LoopbackHttpServer.h"
#include "services/local/Signing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace
{
using nlohmann::json;
using services::DesktopAnalyticsClient;

// The tests search the queue file for both of these texts and the request bodies for the secret,
// so event names and other fields must not contain them.
const std::string GAME_KEY = "0123456789abcdef0123456789abcdef";
const std::string SECRET = "fedcba9876543210fedcba9876543210fedcba98";

class DesktopAnalyticsClientTest : public ::testing::Test
{
  protected:
    // The file names are the same on each call, so a second client made in a test finds what the
    // first one left. The default batch is larger than any queue built here, so one request
    // carries everything unless a test asks for less.
    std::unique_ptr<DesktopAnalyticsClient> MakeClient(const std::string& url, size_t batch = 50)
    {
        DesktopAnalyticsClient::Options o;
        o.queueFile = eng.Docs() / "analytics-queue.jsonl";
        o.userIdFile = eng.Docs() / "analytics-user";
        o.collectorUrl = url;
        o.batchSize = batch;
        return std::make_unique<DesktopAnalyticsClient>(o);
    }
    static void Send(DesktopAnalyticsClient& c, const std::string& id, std::optional<int> value = {})
    {
        // Without a value the field is left out altogether, not written as null.
        json fields = {{"event_id", id}};
        if (value)
            fields["value"] = *value;
        c.Event("design", fields);
    }
    std::string QueueText()
    {
        std::ifstream in(eng.Docs() / "analytics-queue.jsonl", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::vector<json> QueueLines()
    {
        // One event per line; a line that is not valid JSON throws and so fails the test.
        std::vector<json> lines;
        std::ifstream in(eng.Docs() / "analytics-queue.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line));
        return lines;
    }
    // Frames with short pauses, so the server thread can answer; bounded.
    template <class Done> bool FramesUntil(Done done)
    {
        // At most 600 rounds with a pause of 2 ms each, so a condition that never comes true ends
        // in a failed assertion after a few seconds at worst, not in a hang.
        for (int i = 0; i < 600 && !done(); ++i)
        {
            eng.Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that a condition met by the very last frame still counts.
        return done();
    }

    servicestest::TestEngine eng;
};

TEST_F(DesktopAnalyticsClientTest, WithoutACollectorEventsAreKeptOnDiskWithoutTheKeys)
{
    {
        auto client = MakeClient("");
        // Events sent before Start are queued as well; this one is the first of the three counted
        // below.
        Send(*client, "before:start");
        client->Start(GAME_KEY, SECRET, "1.0");
        Send(*client, "level:win", 11);
        Send(*client, "instructions:clicked");
        // Gives a delivery the chance to start; with no collector the count must not move.
        for (int i = 0; i < 10; ++i)
            eng.Frame();
        EXPECT_EQ(client->QueuedCount(), 3u);
    }
    const auto lines = QueueLines();
    ASSERT_EQ(lines.size(), 3u);
    // Index 1, because the event sent before Start holds index 0.
    EXPECT_EQ(lines[1]["event_id"], "level:win");
    EXPECT_EQ(lines[1]["value"], 11);
    EXPECT_EQ(lines[1]["category"], "design");
    EXPECT_EQ(lines[1]["build"], "1.0");
    EXPECT_EQ(QueueText().find(SECRET), std::string::npos);
    EXPECT_EQ(QueueText().find(GAME_KEY), std::string::npos);

    // The next run finds them all again.
    EXPECT_EQ(MakeClient("")->QueuedCount(), 3u);
}

TEST_F(DesktopAnalyticsClientTest, BatchesArriveSignedWithTheSecretAndLeaveTheQueue)
{
    servicestest::LoopbackHttpServer server;
    ASSERT_NE(server.Port(), 0);
    // With a batch size of 2, the three events must travel as two requests, of two events and one.
    auto client = MakeClient(server.Url(), 2);
    client->Start(GAME_KEY, SECRET, "1.0");
    Send(*client, "level:win", 11);
    Send(*client, "level:lost", 9);
    Send(*client, "rate:impression");

    // An empty queue is not enough to stop on: a transfer could still be under way when the
    // requests are read.
    ASSERT_TRUE(FramesUntil([&] { return client->QueuedCount() == 0 && !client->IsDelivering(); }));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    std::vector<std::string> ids;
    for (const auto& r : requests)
    {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.path, "/collect");
        EXPECT_EQ(r.headers.at("content-type"), "application/json");
        // The signature covers the exact bytes of the body, so it is computed here from the text
        // received and not from the parsed JSON.
        EXPECT_EQ(r.headers.at("authorization"), services::HmacSha256Base64(SECRET, r.body));
        EXPECT_NE(r.headers.at("authorization"), services::HmacSha256Base64("wrong key", r.body));
        EXPECT_EQ(r.body.find(SECRET), std::string::npos);
        const auto batch = json::parse(r.body);
        ASSERT_TRUE(batch.is_array());
        for (const auto& e : batch)
            ids.push_back(e["event_id"]);
    }
    EXPECT_EQ(json::parse(requests[0].body).size(), 2u);
    EXPECT_EQ(ids, (std::vector<std::string>{"level:win", "level:lost", "rate:impression"}));
    // The file itself must be empty, or the next run would send the same events again.
    EXPECT_EQ(QueueText(), "");
}

TEST_F(DesktopAnalyticsClientTest, AFailedDeliveryKeepsTheEventsAndRetriesAfterABackoff)
{
    servicestest::LoopbackHttpServer server;
    server.SetStatus(500);
    auto client = MakeClient(server.Url());
    client->Start(GAME_KEY, SECRET, "1.0");
    Send(*client, "level:win", 11);
    Send(*client, "level:lost", 9);

    // Waits for the server to have seen the request and for the client to have dealt with the
    // refusal, since the retry time is set only then.
    ASSERT_TRUE(FramesUntil([&] { return server.Count() == 1 && !client->IsDelivering(); }));
    EXPECT_EQ(client->QueuedCount(), 2u);
    EXPECT_EQ(QueueLines().size(), 2u);
    // The time is on the engine's clock, so turning frames brings it nearer and no real waiting is
    // needed.
    const double retryAt = client->NextAttemptMs();
    EXPECT_GT(retryAt, eng->GetClock().NowMs());

    // Nothing is tried again before the backoff has passed.
    while (eng->GetClock().NowMs() + 20 < retryAt)
        eng.Frame();
    // The loop stops 20 ms early, so its last frame stays short of the retry time as long as a
    // frame is shorter than that.
    EXPECT_FALSE(client->IsDelivering());
    EXPECT_EQ(server.Count(), 1u);

    server.SetStatus(200);
    ASSERT_TRUE(FramesUntil([&] { return client->QueuedCount() == 0 && !client->IsDelivering(); }));
    // One refused request and one retry. The retry carries both events, so a failure neither
    // splits nor drops the batch.
    EXPECT_EQ(server.Count(), 2u);
    EXPECT_EQ(json::parse(server.Requests()[1].body).size(), 2u);
}

TEST_F(DesktopAnalyticsClientTest, NothingIsLostAcrossARestart)
{
    std::vector<std::string> uuids;
    {
        servicestest::LoopbackHttpServer failing;
        failing.SetStatus(503);
        auto client = MakeClient(failing.Url());
        client->Start(GAME_KEY, SECRET, "1.0");
        for (int i = 0; i < 5; ++i)
            Send(*client, "level:win", i);
        ASSERT_TRUE(FramesUntil([&] { return failing.Count() >= 1 && !client->IsDelivering(); }));
        // Taken from the file while the events are still undelivered, to be compared with what the
        // next run sends.
        for (const auto& line : QueueLines())
            uuids.push_back(line["event_uuid"]);
        // Still waiting to retry when the program ends.
    }
    eng.Restart();
    servicestest::LoopbackHttpServer working;
    auto client = MakeClient(working.Url());
    // The queue is loaded by the constructor, so the count is right before Start is called.
    EXPECT_EQ(client->QueuedCount(), 5u);
    client->Start(GAME_KEY, SECRET, "1.0");
    ASSERT_TRUE(FramesUntil([&] { return client->QueuedCount() == 0 && !client->IsDelivering(); }));
    std::vector<std::string> delivered;
    for (const auto& r : working.Requests())
        for (const auto& e : json::parse(r.body))
            delivered.push_back(e["event_uuid"]);
    // Equal lists mean the same events in the same order with none sent twice. They also show that
    // an event's uuid is fixed when it is queued and not renewed on sending.
    EXPECT_EQ(delivered, uuids);
}

TEST_F(DesktopAnalyticsClientTest, OnlyEventsOfTheClientsShapeLeaveTheQueueFile)
{
    {
        auto client = MakeClient("");
        client->Start(GAME_KEY, SECRET, "");
        Send(*client, "level:win");
    }
    const std::string good = QueueText();
    // The queue holds a single event, so its whole text parses as one object. The variants below
    // are copies of it with one thing changed.
    json event = json::parse(good);
    // Events an earlier version wrote (another session counter, no build) are still events.
    json older = event;
    older.erase("session_event");
    older["session_num"] = 4;
    json noBuild = event;
    noBuild.erase("build");
    // Lines that must be refused: two that are not events at all, one without its category, and
    // four with a field of the wrong type. A missing build is allowed, but one that is an array is
    // not.
    const std::vector<json> planted = {
        {{"a", 1}},
        json::object(),
        [&]
        {
            json e = event;
            e.erase("category");
            return e;
        }(),
        [&]
        {
            json e = event;
            e["user_id"] = 7;
            return e;
        }(),
        [&]
        {
            json e = event;
            e["client_ts"] = "now";
            return e;
        }(),
        [&]
        {
            json e = event;
            e["event_uuid"] = nullptr;
            return e;
        }(),
        [&]
        {
            json e = event;
            e["build"] = json::array();
            return e;
        }(),
    };
    for (const json& line : planted)
    {
        SCOPED_TRACE(line.dump());
        eng.Restart();
        std::filesystem::remove(eng.Docs() / "analytics-queue.jsonl.damaged");
        // The bad line stands between good ones, so reading has to go on past it: three of the
        // four lines remain.
        const std::string text = good + line.dump() + "\n" + older.dump() + "\n" + noBuild.dump() + "\n";
        std::ofstream(eng.Docs() / "analytics-queue.jsonl", std::ios::binary | std::ios::trunc) << text;
        servicestest::LoopbackHttpServer collector;
        testing::internal::CaptureStderr();
        // The queue file is read here, so the message about the bad line falls within the capture.
        auto client = MakeClient(collector.Url());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(client->QueuedCount(), 3u);
        EXPECT_NE(said.find("analytics-queue.jsonl"), std::string::npos) << said;
        std::ifstream in(eng.Docs() / "analytics-queue.jsonl.damaged", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), text)
            << "the file as it was is kept aside";
        client->Start(GAME_KEY, SECRET, "");
        ASSERT_TRUE(FramesUntil([&] { return client->QueuedCount() == 0 && !client->IsDelivering(); }));
        std::vector<json> delivered;
        for (const auto& r : collector.Requests())
            for (const auto& e : json::parse(r.body))
                delivered.push_back(e);
        // The older events go out as they were read: session_num is not renamed and no build is
        // filled in.
        EXPECT_EQ(delivered, (std::vector<json>{event, older, noBuild}));
    }
}

TEST_F(DesktopAnalyticsClientTest, TheUserIdIsKeptAndAnythingElseInItsFileIsPutAside)
{
    const auto file = eng.Docs() / "analytics-user";
    // The digits are in both cases, and a line end follows them in the file; neither may lead to a
    // new id.
    const std::string id = "0123456789abcdef0123456789ABCDEF";
    std::ofstream(file) << id << "\n";
    EXPECT_EQ(MakeClient("")->UserId(), id);
    EXPECT_FALSE(std::filesystem::exists(eng.Docs() / "analytics-user.damaged"));
    // Text after the id, 31 digits, a letter that is not a hex digit, and 5000 valid digits, where
    // only the length is wrong.
    for (const std::string& text : {id + " extra", id.substr(1), "g" + id.substr(1), std::string(5000, 'a')})
    {
        SCOPED_TRACE(text.substr(0, 40));
        std::filesystem::remove(eng.Docs() / "analytics-user.damaged");
        std::ofstream(file, std::ios::trunc) << text;
        const std::string made = MakeClient("")->UserId();
        EXPECT_TRUE(DesktopAnalyticsClient::IsUserId(made));
        // The first 32 characters of the first and last cases would pass as an id, so this shows
        // that the new one was not cut from the refused text.
        EXPECT_NE(made, text.substr(0, 32));
        EXPECT_TRUE(std::filesystem::exists(eng.Docs() / "analytics-user.damaged"));
        EXPECT_EQ(MakeClient("")->UserId(), made) << "the new id is kept";
    }
}

TEST_F(DesktopAnalyticsClientTest, OnlyWebAddressesAreFetched)
{
    const auto secretFile = eng.Docs() / "not-for-upload.txt";
    std::ofstream(secretFile) << "private";
    // The address names a file that exists, so a client that accepted this scheme would have
    // something to read.
    auto client = MakeClient("file://" + secretFile.string());
    client->Start(GAME_KEY, SECRET, "1.0");
    Send(*client, "level:win", 1);
    // A retry time above zero means that an attempt was made and has failed.
    ASSERT_TRUE(FramesUntil([&] { return client->NextAttemptMs() > 0; }));
    EXPECT_EQ(client->LastTransferResult(), 1) << "CURLE_UNSUPPORTED_PROTOCOL";
    EXPECT_EQ(client->QueuedCount(), 1u) << "a refused address is a failed delivery";
}
} // namespace
