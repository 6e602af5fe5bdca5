#pragma once
// A fresh database and one server process on it, for each test, with either back end.

#include <gtest/gtest.h>

#include <memory>

#include "ServerTestSupport.h"

namespace hb::test {

class ServerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>(GetParam());
        ASSERT_TRUE(db_->Error().empty()) << db_->Error();
        StartServer();
    }

    void TearDown() override {
        server_.reset();
        db_.reset();
    }

    /// (Re)starts the server on this test's database.
    void StartServer(ServerConfig config = {}) {
        server_.reset();
        config.db = db_->Url();
        server_ = std::make_unique<ServerProcess>(config);
        ASSERT_TRUE(server_->Started()) << server_->Log();
        client_ = std::make_unique<GameClient>(server_->Port());
    }

    const GameClient& Client() const { return *client_; }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<GameClient> client_;
};

inline std::string BackendParamName(const ::testing::TestParamInfo<Backend>& info) {
    return BackendName(info.param);
}

#define HB_SERVER_TEST_ON_BOTH_BACKENDS(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                               \
                             ::testing::Values(::hb::test::Backend::Sqlite, ::hb::test::Backend::Postgres), \
                             ::hb::test::BackendParamName)

}  // namespace hb::test
