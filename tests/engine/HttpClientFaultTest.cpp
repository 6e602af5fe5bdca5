// The engine's HTTP client facing a hostile or broken server: every fault ends as an
// error value on the main thread, with nothing of the reply past the size limit read.

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/MainThreadQueue.h"
#include "engine/World.h"
#include "engine/base/Json.h"
#include "engine/http/HttpClient.h"
#include "support/HostileServer.h"

namespace hb {
namespace {

using namespace std::chrono_literals;
using test::Fault;

class RequestOwner : public Component {};

class HttpClientFaultTest : public ::testing::Test {
protected:
    std::optional<HttpResponse> Get(HttpClient& client, const std::string& path) {
        std::optional<HttpResponse> got;
        client.Get(server_.Url(path), &owner_, [&](const HttpResponse& r) { got = r; });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!got && std::chrono::steady_clock::now() < deadline) {
            world_.Frame(0.016f);
            std::this_thread::sleep_for(1ms);
        }
        return got;
    }

    World world_;
    test::HostileServer server_;
    RequestOwner& owner_ = world_.CreateObject("requests").AddComponent<RequestOwner>();
    HttpClient client_{world_.GetMainThreadQueue(),
                       {.connectionTimeout = 2000ms, .readTimeout = 300ms, .writeTimeout = 2000ms}};
};

TEST_F(HttpClientFaultTest, TransportFaultsAreNetworkErrors) {
    server_.SetBody(R"({"status":"success","playerData":{"id":7,"nickname":"ok"}})");
    server_.SetSlowDelay(3000ms);
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {{"closes before the reply", Fault::CloseBeforeReply},
                          {"cuts the body off", Fault::CutMidBody},
                          {"answers after the read time-out", Fault::Slow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.SetFault(c.fault);
        auto got = Get(client_, "getUser/7");
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->isNetworkError);
        EXPECT_EQ(got->status, 0);
        EXPECT_FALSE(got->error.empty());
        EXPECT_TRUE(got->body.empty());
    }
    // The client is still usable after each of them.
    server_.Release();
    server_.SetFault(Fault::None);
    auto fine = Get(client_, "getUser/7");
    ASSERT_TRUE(fine);
    EXPECT_FALSE(fine->isNetworkError);
    EXPECT_EQ(fine->status, 200);
}

TEST_F(HttpClientFaultTest, A500IsAnHttpErrorWithItsBody) {
    server_.SetFault(Fault::Status500);
    auto got = Get(client_, "topten");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->isNetworkError);
    EXPECT_TRUE(got->isHttpError);
    EXPECT_EQ(got->status, 500);
    EXPECT_EQ(got->error, "HTTP/1.1 500 Internal Server Error");
}

// Bodies that arrive whole but are not a usable reply: the reading path refuses them
// with the request named, and never crashes.
TEST_F(HttpClientFaultTest, TruncatedAndDeepRepliesAreRefusedByTheReader) {
    server_.SetBody(R"({"status":"success","allUsers":[{"id":1,"nickname":"a"}]})");
    for (Fault fault : {Fault::TruncatedJson, Fault::DeepJson}) {
        server_.SetFault(fault);
        auto got = Get(client_, "topten");
        ASSERT_TRUE(got);
        ASSERT_EQ(got->status, 200);
        JsonParse parsed = ParseJsonText(got->body, "GET topten");
        EXPECT_FALSE(parsed);
        EXPECT_EQ(parsed.error.rfind("GET topten: ", 0), 0u) << parsed.error;
    }
}

TEST_F(HttpClientFaultTest, AHundredMegabyteReplyIsNotReadPastTheLimit) {
    HttpClient limited(world_.GetMainThreadQueue(), {.connectionTimeout = 2000ms,
                                                     .readTimeout = 2000ms,
                                                     .writeTimeout = 2000ms,
                                                     .maxReplyBytes = 1 << 20});
    for (Fault fault : {Fault::Huge, Fault::HugeChunked}) {
        SCOPED_TRACE(fault == Fault::Huge ? "with a length" : "chunked");
        const size_t sentBefore = server_.BodyBytesSent();
        server_.SetFault(fault);
        auto got = Get(limited, "getAllAbilities");
        ASSERT_TRUE(got);
        EXPECT_TRUE(got->isNetworkError);
        EXPECT_TRUE(got->body.empty());
        EXPECT_NE(got->error.find("larger than 1048576 bytes"), std::string::npos) << got->error;
        EXPECT_NE(got->error.find("GET " + server_.Url("getAllAbilities")), std::string::npos) << got->error;
        // The server got rid of far less than it meant to send (socket buffers hold a few MB).
        EXPECT_LT(server_.BodyBytesSent() - sentBefore, test::HostileServer::kHugeBytes / 4);
    }
    // A reply within the limit still reads, on a fresh connection.
    server_.SetFault(Fault::None);
    auto fine = Get(limited, "getAllAbilities");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
    EXPECT_EQ(fine->body, R"({"status":"success"})");
}

// A server answering a byte at a time never lets one read time out; the request's own
// deadline ends it, and the client goes on serving.
TEST_F(HttpClientFaultTest, ATricklingReplyEndsAtTheRequestDeadline) {
    HttpClient client(world_.GetMainThreadQueue(), {.connectionTimeout = 2000ms,
                                                    .readTimeout = 2000ms,
                                                    .writeTimeout = 2000ms,
                                                    .requestTimeout = 300ms});
    server_.SetBody(R"({"status":"success","playerData":{"id":7,"nickname":"slow"}})");
    server_.SetTrickleInterval(50ms);  // three seconds for the whole body
    server_.SetFault(Fault::Trickle);
    auto got = Get(client, "getUser/7");
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->isNetworkError);
    EXPECT_EQ(got->status, 0);
    EXPECT_TRUE(got->body.empty());
    EXPECT_NE(got->error.find("within 300 ms"), std::string::npos) << got->error;
    EXPECT_LT(server_.BodyBytesSent(), 20u) << "the client stopped reading at the deadline";

    server_.SetFault(Fault::None);
    auto fine = Get(client, "getUser/7");
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->status, 200);
}

// One worker per request in flight: a reply that trickles in holds its own request only.
// Writes to the player's record (POST) still reach the server one after another.
TEST_F(HttpClientFaultTest, ATricklingReplyHoldsOnlyItsOwnRequestAndPostsKeepTheirOrder) {
    server_.SetTrickleInterval(50ms);
    server_.SetFaultFor("/getUser/7", Fault::Trickle);
    server_.SetFaultFor("/hideoutHacked", Fault::Trickle);
    std::vector<std::string> answered;
    auto note = [&](const char* name) {
        return [&answered, name](const HttpResponse&) { answered.push_back(name); };
    };
    client_.Get(server_.Url("getUser/7"), &owner_, note("getUser"));
    client_.PostForm(server_.Url("hideoutHacked"), {{"attackerId", "7"}}, &owner_, note("hideoutHacked"));
    client_.PostForm(server_.Url("purchaseAbility"), {{"userId", "7"}}, &owner_, note("purchaseAbility"));
    client_.Get(server_.Url("topten"), &owner_, note("topten"));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((answered.empty() || server_.Arrivals().size() < 3) &&
           std::chrono::steady_clock::now() < deadline) {
        world_.Frame(0.016f);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(answered, std::vector<std::string>{"topten"}) << "the trickles hold nothing but themselves";
    // The purchase waits for the raid report before it is sent.
    auto arrived = server_.Arrivals();
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<std::string>{"GET /getUser/7", "GET /topten", "POST /hideoutHacked"}));
    server_.Release();
    while (answered.size() < 4 && std::chrono::steady_clock::now() < deadline) {
        world_.Frame(0.016f);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(answered.size(), 4u);
    const auto arrivals = server_.Arrivals();
    ASSERT_EQ(arrivals.size(), 4u);
    EXPECT_EQ(arrivals.back(), "POST /purchaseAbility");
}

// A server that closes a kept-alive connection right after a reply that did not say so:
// a request already on its way over that connection is lost with it. A GET goes again
// once on a new connection; a POST is never sent twice (the server may have acted on it).
TEST_F(HttpClientFaultTest, AConnectionClosedUnannouncedAfterAReplyRetriesAGetOnceButNeverAPost) {
    server_.SetBody(R"({"status":"success"})");
    server_.SetFault(Fault::CloseAfterReply);
    server_.SetCloseDelay(500ms);
    auto first = Get(client_, "topten");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    auto again = Get(client_, "topten");  // sent while the server is closing the connection
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->isNetworkError) << again->error;
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(again->body, R"({"status":"success"})");
    EXPECT_EQ(server_.RequestCount(), 2u) << "the lost attempt never reached the server";

    std::optional<HttpResponse> post;
    client_.PostForm(server_.Url("purchaseAbility"), {{"userId", "7"}}, &owner_,
                     [&](const HttpResponse& r) { post = r; });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!post && std::chrono::steady_clock::now() < deadline) {
        world_.Frame(0.016f);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(post);
    EXPECT_TRUE(post->isNetworkError);
    EXPECT_EQ(server_.RequestCount(), 2u) << "the POST was not sent a second time";
}

TEST(HttpClientDeadSocketTest, AWriteToAConnectionTheServerClosedIsAnErrorNotTheEndOfTheProcess) {
    // A write to a dead socket raises SIGPIPE, which ends a process by default; the client's
    // worker writes requests on sockets a server may close at any moment (an idle keep-alive
    // connection, a server stopping). A test server in this program may have set a handler
    // already: undone here, so the client's own guard is what is tested.
    struct DefaultSigpipe {
        void (*before)(int) = std::signal(SIGPIPE, SIG_DFL);
        ~DefaultSigpipe() { std::signal(SIGPIPE, before); }
    } defaultSigpipe;
    World world;
    HttpClient client{world.GetMainThreadQueue(), {}};
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    ::close(ends[1]);  // the server's side goes away
    errno = 0;
    EXPECT_EQ(::send(ends[0], "GET / HTTP/1.1\r\n", 16, 0), -1);
    EXPECT_EQ(errno, EPIPE) << "the write fails and the process is still here to say so";
    ::close(ends[0]);
}

}  // namespace
}  // namespace hb
