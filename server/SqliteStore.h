#pragma once
// The embedded back end: one SQLite file in WAL mode, one connection per server thread,
// writers queued on one in-process lock and then BEGIN IMMEDIATE.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

namespace hb {

class SqliteStore final : public Store {
public:
    /// Opens or creates the database file at `path` and applies the missing migrations.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error);
    ~SqliteStore() override;

    StoreResult Run(TxMode mode, const Body& body) override;
    StoreResult Ping() override;
    StoreResult PingWrite() override;
    std::string_view Kind() const override { return "sqlite"; }
    std::vector<int> AppliedMigrations() override;

    struct Connection;

private:
    explicit SqliteStore(std::string path);
    /// This thread's connection to this store, opened on first use.
    Connection* ThreadConnection(std::string& error);

    std::string path_;
    std::uint64_t storeId_;
    std::mutex writeMutex_;
    /// When the writer that holds writeMutex_ took it (steady clock), 0 when none does.
    std::atomic<std::int64_t> writeSince_{0};
    std::mutex registryMutex_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

}  // namespace hb
