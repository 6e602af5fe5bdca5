/*
 * Keeps reply bodies in shards, each with its own mutex and epoch. After a miss in Find, a caller
 * must take a ticket from Begin, read the database, then call Fill; PlayerWritten raises the
 * epoch, which makes earlier tickets of that shard useless.
 */
#include "server/PlayerReplyCache.h"

namespace hb {

PlayerReplyCache::PlayerReplyCache(std::chrono::milliseconds maxAge) : maxAge_(maxAge) {}

bool PlayerReplyCache::Find(int playerId, std::string& body) const {
    const Shard& shard = ShardOf(playerId);
    std::lock_guard lock(shard.mutex);
    auto it = shard.entries.find(playerId);
    if (it == shard.entries.end()) return false;
    // An expired entry stays in the map until a Fill replaces it or the shard is cleared.
    if (maxAge_.count() > 0 && Clock::now() - it->second.filled > maxAge_) return false;
    body = it->second.body;
    return true;
}

PlayerReplyCache::Ticket PlayerReplyCache::Begin(int playerId) const {
    const Shard& shard = ShardOf(playerId);
    std::lock_guard lock(shard.mutex);
    return {playerId, shard.epoch, Clock::now()};
}

void PlayerReplyCache::Fill(const Ticket& ticket, std::string body) {
    Shard& shard = ShardOf(ticket.playerId);
    std::lock_guard lock(shard.mutex);
    if (shard.epoch != ticket.epoch) return;  // a write ended meanwhile: what was read may be older
    if (shard.entries.size() >= kEntriesPerShard && !shard.entries.contains(ticket.playerId))
        shard.entries.clear();  // crude, and rare: more players read than the cache holds
    shard.entries.insert_or_assign(ticket.playerId, Entry{std::move(body), ticket.taken});
}

void PlayerReplyCache::PlayerWritten(int playerId) {
    Shard& shard = ShardOf(playerId);
    std::lock_guard lock(shard.mutex);
    // Raised even when nothing is cached, since a read may be under way. Players 1 and 65 share a
    // shard, so writing one also drops the other's pending fill.
    ++shard.epoch;
    shard.entries.erase(playerId);
}

}  // namespace hb
