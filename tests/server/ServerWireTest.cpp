// The bytes of the replies, as the game's HTTP client has always read them: status line,
// headers in alphabetical order, keep-alive unless asked otherwise, HEAD without a body.

#include <gtest/gtest.h>

#include <string>

#include "ServerTestFixture.h"

namespace hb::test {
namespace {

TEST(ServerWire, RepliesKeepTheirHeadersByteForByte) {
    TestDatabase db(Backend::Sqlite);
    ServerConfig config;
    config.db = db.Url();
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    ASSERT_GT(GameClient(server.Port()).Register("Alpha").id, 0);

    struct Case {
        const char* request;
        std::string
            head;  ///< the reply up to its body; "#" is the body's length (for HEAD, the GET's before)
        bool bodyExpected;
    };
    const std::string keepAlive = "Keep-Alive: timeout=3, max=100000\r\n";
    const Case cases[] = {
        {"GET /getUser/1 HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Length: #\r\nContent-Type: application/json\r\n" + keepAlive + "\r\n",
         true},
        {"HEAD /getUser/1 HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 200 OK\r\nAccept-Ranges: bytes\r\nContent-Length: #\r\nContent-Type: "
         "application/json\r\n" +
             keepAlive + "\r\n",
         false},
        {"GET /getRandomUser/1 HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nContent-Type: text/plain\r\n" + keepAlive + "\r\n", false},
        {"GET /getUser/999 HTTP/1.1\r\nHost: x\r\n\r\n",
         "HTTP/1.1 404 Not Found\r\nContent-Length: #\r\nContent-Type: application/json\r\n" + keepAlive +
             "\r\n",
         true},
        {"GET /health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
         "HTTP/1.1 200 OK\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: #\r\n"
         "Content-Type: application/json\r\n\r\n",
         true},
    };
    // One connection for all of them: a HEAD that sent a body would garble the next reply.
    RawConnection c(server.Port());
    size_t lastBody = 0;
    for (const Case& k : cases) {
        const bool headRequest = std::string_view(k.request).starts_with("HEAD");
        ASSERT_TRUE(c.Send(k.request)) << k.request;
        std::string reply = headRequest ? c.ReadHead() : c.ReadReply();
        size_t end = reply.find("\r\n\r\n");
        ASSERT_NE(end, std::string::npos) << k.request << reply;
        std::string body = reply.substr(end + 4);
        std::string head = k.head;
        if (auto mark = head.find('#'); mark != std::string::npos)
            head.replace(mark, 1, std::to_string(headRequest ? lastBody : body.size()));
        lastBody = body.size();
        EXPECT_EQ(reply.substr(0, end + 4), head) << k.request;
        EXPECT_EQ(!body.empty(), k.bodyExpected) << k.request;
    }
    EXPECT_TRUE(c.ClosedWithin(std::chrono::seconds(2))) << "closed after the reply that said so";
}

}  // namespace
}  // namespace hb::test
