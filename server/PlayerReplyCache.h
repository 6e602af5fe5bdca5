#pragma once
// getUser's reply bodies by player, so that a player read again and again while nothing
// changed costs no database round trip. The store tells the cache of every player row its
// transactions wrote (StoreWriteObserver), and the entry goes before the writer's reply
// does: a client always reads its own writes. Another process's writes (several servers on
// one PostgreSQL database) are not seen here; there an entry is served for at most `maxAge`.
//
// Safe from any number of threads. A fill that began before a write to its shard ended is
// dropped, so a reply read before a write is never kept after it.

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/Store.h"

namespace hb {

class PlayerReplyCache final : public StoreWriteObserver {
public:
    using Clock = std::chrono::steady_clock;

    /// `maxAge` zero: entries last until their player is written (one process on the data).
    explicit PlayerReplyCache(std::chrono::milliseconds maxAge = {});

    /// Taken before the database is read, handed to Fill with what was read.
    struct Ticket {
        int playerId = 0;
        std::uint64_t epoch = 0;
        Clock::time_point taken{};  ///< an entry's age counts from here, before the read
    };

    /// The cached body for `playerId` into `body`; false when there is none (or it is too old).
    bool Find(int playerId, std::string& body) const;
    Ticket Begin(int playerId) const;
    /// Keeps `body` unless a write to the shard ended since `ticket` was taken.
    void Fill(const Ticket& ticket, std::string body);

    void PlayerWritten(int playerId) override;

private:
    struct Entry {
        std::string body;
        Clock::time_point filled;
    };
    struct Shard {
        mutable std::mutex mutex;
        std::uint64_t epoch = 0;  ///< bumped by every write to one of its players
        std::unordered_map<int, Entry> entries;
    };
    static constexpr size_t kShards = 64;
    static constexpr size_t kEntriesPerShard = 2048;  ///< 131,072 players: under 100 MB of replies

    Shard& ShardOf(int playerId) { return shards_[static_cast<unsigned>(playerId) % kShards]; }
    const Shard& ShardOf(int playerId) const { return shards_[static_cast<unsigned>(playerId) % kShards]; }

    std::chrono::milliseconds maxAge_;
    std::array<Shard, kShards> shards_;
};

}  // namespace hb
