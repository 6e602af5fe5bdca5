#pragma once
// The shared back end: PostgreSQL (or a database that speaks its protocol) through libpqxx.
// Several server processes may use one database: player rows are locked (FOR UPDATE, in
// ascending id order) for the length of each economy transaction.

#include <memory>
#include <string>
#include <vector>

#include "server/Store.h"

namespace hb {

class PostgresStore final : public Store {
public:
    /// Connects to `url`, applies the missing migrations (under an advisory lock, so several
    /// processes may start together) and keeps at most `maxConnections` connections open.
    static std::unique_ptr<PostgresStore> Open(const std::string& url, int maxConnections,
                                               std::string& error);
    ~PostgresStore() override;

    StoreResult Run(TxMode mode, const Body& body) override;
    StoreResult Ping() override;
    StoreResult PingWrite() override;
    std::string_view Kind() const override { return "postgresql"; }
    std::vector<int> AppliedMigrations() override;

    class Pool;

private:
    explicit PostgresStore(std::unique_ptr<Pool> pool);

    std::unique_ptr<Pool> pool_;
};

}  // namespace hb
