/*
 * Runs HttpClient against a real HTTP server on the loopback interface and checks what a caller
 * gets back. The fixture joins three parts: a World whose frames deliver answers, a LoopbackServer
 * that replies on its own threads, and a client whose workers post finished answers to the world's
 * main-thread queue. A callback therefore runs only inside World::Frame, and the tests use that
 * gap to look at an answer before, during and after delivery. The /slow route holds its reply
 * until Release, which lets a test fix the order of events between threads instead of relying on
 * sleeps.
 */
#include "engine/http/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "engine/MainThreadQueue.h"
#include "engine/World.h"

namespace hb {
namespace {

using namespace std::chrono_literals;

// Gives requests a component to belong to; its lifetime decides whether a callback may still run.
class RequestOwner : public Component {};

/// A real server on a loopback port of its own.
class LoopbackServer {
public:
    LoopbackServer() {
        // Sends small replies at once instead of letting the TCP stack hold them back to merge
        // them.
        server_.set_tcp_nodelay(true);
        server_.set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        // The routes are registered before the listening thread starts, so no request can meet a
        // half-filled table.
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("boom", "text/plain");
        });
        server_.Get("/auth", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Authorization"), "text/plain");
        });
        server_.Get("/echo-path", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.target, "text/plain");
        });
        // Reads the fields back through the server's own form parser, so the reply shows decoded
        // values. "odd key&=" is found only if the client escaped the key as well as the value.
        server_.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out = req.get_header_value("Content-Type") + "\n";
            for (const char* key : {"nickname", "isAttackerWin", "odd key&="})
                out += std::string(key) + "=" + req.get_param_value(key) + "\n";
            res.set_content(out, "text/plain");
        });
        // Counts itself under the mutex before it blocks, so WaitForSlowRequests knows the request
        // is really held by the server. The wait gives up the mutex, which lets further slow
        // requests in. Once released, later calls return without waiting, and after five seconds a
        // call replies even without a Release.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++slowArrived_;
            arrived_.notify_all();
            release_.wait_for(lock, 5s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        // Binding comes first so that the port picked by the system is known before the thread
        // starts. The loop below then keeps the constructor from returning until the server
        // reports that it is running.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // The order matters: handlers blocked in /slow are let go first, then the listening loop is
    // told to end, and only then can the join return promptly.
    ~LoopbackServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The count is a running total over the server's life, not the number held at the moment.
    // After five seconds this returns even if fewer have arrived.
    void WaitForSlowRequests(int count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 5s, [this, count] { return slowArrived_ >= count; });
    }
    void Release() {
        // Changing the flag under the mutex means a handler cannot test it, find it false and then
        // miss the notification before it falls asleep.
        std::lock_guard lock(mutex_);
        released_ = true;
        release_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Guards slowArrived_ and released_, which the server's handler threads and the test thread
    // share.
    std::mutex mutex_;
    std::condition_variable arrived_, release_;
    int slowArrived_ = 0;
    bool released_ = false;
};

/// A port nothing listens on: bound and closed again at once.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The port in addr is still zero, which asks the system for a free one; getsockname then
    // writes the chosen port back into addr. On failure the function returns 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        addr.sin_port = 0;
    ::close(fd);
    return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    /// Runs frames until `done` holds (or five seconds pass).
    template <class F>
    bool FramesUntil(F done) {
        // The condition is tested before each frame, so one that already holds runs no frame at
        // all.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world_.Frame(0.016f);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Waits until the client has no request pending, without running a frame. Answers are then
    // posted to the queue but not yet delivered, which is the state several tests need to look at.
    bool Drained() {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (client_.PendingCount() > 0)
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::sleep_for(1ms);
        return true;
    }

    // The server outlives the client: the client's kept-alive connections close first,
    // so the server does not wait out its keep-alive time on stopping.
    World world_;
    LoopbackServer server_;
    // Built from world_, as is the client's queue below, so world_ has to be declared before both
    // and is destroyed after them.
    RequestOwner& probe_ = world_.CreateObject("requests").AddComponent<RequestOwner>();
    HttpClient client_{world_.GetMainThreadQueue()};
};

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadDuringAFrame) {
    std::optional<HttpResponse> got;
    std::thread::id where;
    client_.Get(server_.Url("/ok"), &probe_, [&](const HttpResponse& r) {
        got = r;
        where = std::this_thread::get_id();
    });
    // From here on the worker is done, so an empty result can only mean that the answer is waiting
    // for a frame.
    ASSERT_TRUE(Drained());
    EXPECT_FALSE(got) << "delivered before any frame";
    world_.Frame(0.016f);
    ASSERT_TRUE(got);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_FALSE(got->isNetworkError);
    EXPECT_FALSE(got->isHttpError);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hello");
    EXPECT_EQ(got->error, "");
}

TEST_F(HttpClientTest, FailuresAreToldApart) {
    struct Case {
        std::string url;
        bool network, http;
        int status;
        std::string body;
        std::string error;  // "" : any non-empty text
    };
    // An HTTP error keeps the server's status and body, and its error text is the status line. A
    // network error has status 0 and an empty body. The last two addresses, with a foreign scheme
    // and with no host, must also come back through the callback as network errors.
    const std::vector<Case> cases = {
        {server_.Url("/fail"), false, true, 500, "boom", "HTTP/1.1 500 Internal Server Error"},
        {server_.Url("/missing"), false, true, 404, "", "HTTP/1.1 404 Not Found"},
        {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/ok", true, false, 0, "", ""},
        {"ftp://127.0.0.1/ok", true, false, 0, "", ""},
        {"http:///ok", true, false, 0, "", ""},
    };
    // One slot for each case, because answers may arrive in any order. The counter alone could be
    // satisfied by one case answering twice; the check of each slot below rules that out.
    std::vector<std::optional<HttpResponse>> got(cases.size());
    size_t answered = 0;
    for (size_t i = 0; i < cases.size(); ++i)
        client_.Get(cases[i].url, &probe_, [&, i](const HttpResponse& r) {
            got[i] = r;
            ++answered;
        });
    ASSERT_TRUE(FramesUntil([&] { return answered == cases.size(); }));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(got[i]);
        EXPECT_EQ(got[i]->isNetworkError, cases[i].network);
        EXPECT_EQ(got[i]->isHttpError, cases[i].http);
        EXPECT_EQ(got[i]->status, cases[i].status);
        EXPECT_EQ(got[i]->body, cases[i].body);
        if (cases[i].error.empty())
            EXPECT_FALSE(got[i]->error.empty());
        else
            EXPECT_EQ(got[i]->error, cases[i].error);
    }
}

// Requests beyond the workers wait for one to come free; none is lost.
TEST_F(HttpClientTest, RequestsBeyondTheWorkersWaitTheirTurn) {
    // Only the number of workers is set; the other options keep their defaults.
    HttpClient pair(world_.GetMainThreadQueue(), {.workers = 2});
    std::vector<std::string> answered;
    for (const char* path : {"/slow", "/slow", "/ok"})
        pair.Get(server_.Url(path), &probe_, [&answered, path](const HttpResponse& r) {
            answered.push_back(std::string(path) + " " + std::to_string(r.status));
        });
    // Only when both slow requests have reached the server is it certain that no worker is left
    // for /ok.
    server_.WaitForSlowRequests(2);
    // Gives a wrongly started third request about 20 ms and twenty frames in which to show up.
    for (int i = 0; i < 20; ++i) {
        world_.Frame(0.016f);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(answered.empty()) << "both workers are held by the slow replies";
    server_.Release();
    ASSERT_TRUE(FramesUntil([&] { return answered.size() == 3; }));
    // A worker must finish one slow request before it can take /ok, so a slow answer comes first.
    // The second slow answer and /ok may come in either order, hence the plain count below.
    EXPECT_EQ(answered.front(), "/slow 200") << "the third went only once a worker was free";
    EXPECT_EQ(std::count(answered.begin(), answered.end(), "/ok 200"), 1);
}

TEST_F(HttpClientTest, AnswerForADestroyedOwnerIsDropped) {
    Object& doomed = world_.CreateObject("doomed");
    RequestOwner& gone = doomed.AddComponent<RequestOwner>();
    bool goneCalled = false, aliveCalled = false;
    client_.Get(server_.Url("/slow"), &gone, [&](const HttpResponse&) { goneCalled = true; });
    client_.Get(server_.Url("/ok"), &probe_, [&](const HttpResponse&) { aliveCalled = true; });
    // The request must be on the wire before its owner goes, otherwise the test would not cover an
    // answer that arrives late.
    server_.WaitForSlowRequests(1);
    world_.Destroy(doomed);
    world_.Frame(0.016f);
    server_.Release();
    ASSERT_TRUE(FramesUntil([&] { return aliveCalled; }));
    // The other answer may have come long before the slow one. Draining and then running one more
    // frame gives the late answer its chance to call the dead owner's callback.
    ASSERT_TRUE(Drained());
    world_.Frame(0.016f);
    EXPECT_FALSE(goneCalled);
}

TEST_F(HttpClientTest, FormIsUrlEncodedAndHeadersAreSent) {
    std::optional<HttpResponse> form, auth;
    client_.PostForm(
        server_.Url("/form"),
        {{"nickname", "Zero Cool & Co=1+1 Хакер"}, {"isAttackerWin", "False"}, {"odd key&=", "%"}}, &probe_,
        [&](const HttpResponse& r) { form = r; });
    client_.Get(server_.Url("/auth"), &probe_, [&](const HttpResponse& r) { auth = r; },
                {{"Authorization", "Bearer t0ken"}});
    ASSERT_TRUE(FramesUntil([&] { return form && auth; }));
    // The last line reads "odd key&==%" because the key itself ends in "=", followed by the
    // separator the server adds and the value "%".
    EXPECT_EQ(form->body,
              "application/x-www-form-urlencoded\n"
              "nickname=Zero Cool & Co=1+1 Хакер\nisAttackerWin=False\nodd key&==%\n");
    EXPECT_EQ(auth->body, "Bearer t0ken");
}

TEST_F(HttpClientTest, ASilentServerTimesOutAsANetworkError) {
    // The server accepts the connection and then stays silent for up to five seconds, so the 200
    // ms read timeout is the one that ends the request.
    HttpClient quick(world_.GetMainThreadQueue(),
                     {.connectionTimeout = 1000ms, .readTimeout = 200ms, .writeTimeout = 1000ms});
    std::optional<HttpResponse> got;
    quick.Get(server_.Url("/slow"), &probe_, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(FramesUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->isNetworkError);
    EXPECT_EQ(got->status, 0);
    EXPECT_FALSE(got->error.empty());
    server_.Release();
}

TEST(HttpClientEncodeForm, Encodings) {
    struct Case {
        HttpFields fields;
        std::string encoded;
    };
    // A space becomes "+", so a real plus has to become %2B. "Я" is two bytes in UTF-8, D0 and AF,
    // and each is escaped on its own. No fields give an empty string, while one field with empty
    // name and value still gives "=".
    const std::vector<Case> cases = {
        {{}, ""},
        {{{"attackerId", "12"}, {"defenderId", "-1"}}, "attackerId=12&defenderId=-1"},
        {{{"a b", "c+d"}}, "a+b=c%2Bd"},
        {{{"k", "&=?/#%"}}, "k=%26%3D%3F%2F%23%25"},
        {{{"k", "._~-"}}, "k=._~-"},
        {{{"n", "Я"}}, "n=%D0%AF"},
        {{{"", ""}}, "="},
    };
    for (const auto& c : cases) EXPECT_EQ(HttpClient::EncodeForm(c.fields), c.encoded);
}

TEST_F(HttpClientTest, ShutdownCutsOffTheWireDropsTheQueueAndCallsNothing) {
    int calls = 0;
    client_.Get(server_.Url("/slow"), &probe_, [&](const HttpResponse&) { ++calls; });
    client_.Get(server_.Url("/ok"), &probe_, [&](const HttpResponse&) { ++calls; });
    // Makes sure the slow request is in flight. The second request may be at any stage, and its
    // callback must stay silent in each of them.
    server_.WaitForSlowRequests(1);
    const auto start = std::chrono::steady_clock::now();
    client_.Shutdown();
    // The server would hold the reply for five seconds, so returning within two shows that
    // Shutdown does not wait for it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(client_.PendingCount(), 0u);
    client_.Shutdown();  // twice is harmless
    server_.Release();
    for (int i = 0; i < 5; ++i) world_.Frame(0.016f);
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, PostedButUndeliveredAnswersAreDroppedByShutdown) {
    bool called = false;
    client_.Get(server_.Url("/ok"), &probe_, [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(Drained());
    // The client counts the request as finished while the world's queue still holds its answer.
    // Shutdown has to reach that answer too.
    EXPECT_EQ(world_.GetMainThreadQueue().PendingCount(), 1u);
    client_.Shutdown();
    world_.Frame(0.016f);
    EXPECT_FALSE(called);
}

// Clients nest like a stack: a new one becomes current, and destroying it makes the earlier one
// current again.
TEST_F(HttpClientTest, CurrentIsTheNewestClient) {
    EXPECT_EQ(&HttpClient::Current(), &client_);
    {
        HttpClient inner(world_.GetMainThreadQueue());
        EXPECT_EQ(&HttpClient::Current(), &inner);
    }
    EXPECT_EQ(&HttpClient::Current(), &client_);
}

}  // namespace
}  // namespace hb
