// Faults found by trying the server as an attacker would, each reproduced: a request shape
// that made the server fail, rules that could be pumped, and input the rules let through.

#include <gtest/gtest.h>
#include <httplib.h>

#include "ServerTestFixture.h"

namespace hb::test {
namespace {

/// One SQLite-backed server per test: these faults do not depend on the back end.
class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ServerConfig config;
        config.db = db_.Url();
        server_ = std::make_unique<ServerProcess>(config);
        ASSERT_TRUE(server_->Started()) << server_->Log();
    }
    GameClient Client() const { return GameClient(server_->Port()); }

    TestDatabase db_{Backend::Sqlite};
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(ServerFaults, AGetUserPathWithoutAnIdIsNoRouteRatherThanAFault) {
    httplib::Client c("127.0.0.1", server_->Port());
    for (const char* path : {"/getUser", "/getUser?id=1"}) {
        auto get = c.Get(path);
        ASSERT_TRUE(get) << path;
        EXPECT_EQ(get->status, 404) << path;
        EXPECT_NE(get->body.find("\"status\":\"not_found\""), std::string::npos) << get->body;
        auto head = c.Head(path);
        ASSERT_TRUE(head) << path;
        EXPECT_EQ(head->status, 404) << path;
    }
    auto metrics = c.Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->body.find("code=\"500\""), std::string::npos) << metrics->body;
}

}  // namespace
}  // namespace hb::test
