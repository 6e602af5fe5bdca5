/*
 * Keeps a list of cells, duplicates included, in which the first copy of a cell is found without
 * scanning. Elements sit in slots in the order they were added, and copies of one cell are chained
 * from oldest to newest through nextSame. The hash table maps each cell present to the two ends of
 * its chain, so an append extends the newest end and a removal takes the oldest. Slot numbers in
 * the chains and the table index elements_ and match slots_, so all three must change together.
 */
#include "grid/WallList.h"

#include <utility>

namespace hb {

namespace {
constexpr size_t kInitialBuckets = 64;
}  // namespace

size_t WallList::Bucket(Hex h) const {
    // Fibonacci hashing of both coordinates: neighbouring cells land far apart.
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(h.q)) << 32) | static_cast<uint32_t>(h.r);
    // The mask works only for a non-empty table whose size is a power of two.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (table_.size() - 1);
}

const WallList::Copies* WallList::Find(Hex h) const {
    if (table_.empty()) return nullptr;
    // The loop ends because Insert keeps at least half the buckets empty.
    for (size_t b = Bucket(h);; b = (b + 1) & (table_.size() - 1)) {
        const Copies& entry = table_[b];
        if (entry.oldest == -1) return nullptr;
        if (entry.hex == h) return &entry;
    }
}

WallList::Copies* WallList::Find(Hex h) {
    return const_cast<Copies*>(std::as_const(*this).Find(h));
}

// The cell must not be in the table yet. The returned entry still reads as empty until the caller
// sets oldest, and a later insertion or erasure can make the reference stale.
WallList::Copies& WallList::Insert(Hex h) {
    // With 64 buckets, the 33rd distinct cell doubles the table (33 * 2 > 64).
    if ((tableUsed_ + 1) * 2 > table_.size()) GrowTable();
    size_t b = Bucket(h);
    while (table_[b].oldest != -1) b = (b + 1) & (table_.size() - 1);
    ++tableUsed_;
    table_[b].hex = h;
    return table_[b];
}

void WallList::Erase(Copies& entry) {
    // Backward-shift deletion: no tombstones, so lookups stay short.
    const size_t mask = table_.size() - 1;
    size_t hole = static_cast<size_t>(&entry - table_.data());
    for (size_t b = (hole + 1) & mask; table_[b].oldest != -1; b = (b + 1) & mask) {
        const size_t home = Bucket(table_[b].hex);
        // Move the entry back if its home is not within (hole, b].
        if (((b - home) & mask) >= ((b - hole) & mask)) {
            table_[hole] = table_[b];
            hole = b;
        }
    }
    table_[hole] = Copies{};
    --tableUsed_;
}

void WallList::GrowTable() {
    std::vector<Copies> old = std::move(table_);
    table_.assign(old.empty() ? kInitialBuckets : old.size() * 2, Copies{});
    for (const Copies& entry : old) {
        if (entry.oldest == -1) continue;
        size_t b = Bucket(entry.hex);
        while (table_[b].oldest != -1) b = (b + 1) & (table_.size() - 1);
        table_[b] = entry;
    }
}

void WallList::push_back(Hex h) {
    // This runs before the append because compacting renumbers slots. With 10 live elements it
    // happens at 276 slots.
    if (slots_.SlotCount() >= 2 * slots_.LiveCount() + 256) Compact();
    const int32_t slot = slots_.Append();
    elements_.push_back({h, -1});
    if (Copies* copies = Find(h)) {
        elements_[static_cast<size_t>(copies->newest)].nextSame = slot;
        copies->newest = slot;
    } else {
        Copies& fresh = Insert(h);
        fresh.oldest = fresh.newest = slot;
    }
}

bool WallList::RemoveFirst(Hex h) {
    Copies* copies = Find(h);
    if (copies == nullptr) return false;
    const int32_t first = copies->oldest;
    slots_.Kill(first);
    const int32_t next = elements_[static_cast<size_t>(first)].nextSame;
    if (next == -1)
        Erase(*copies);
    else
        copies->oldest = next;
    return true;
}

void WallList::Compact() {
    // Only the live elements stay, in order; slot numbers change, ranks do not.
    std::vector<Element> kept;
    kept.reserve(static_cast<size_t>(slots_.LiveCount()) * 2 + 256);
    for (Copies& entry : table_)
        if (entry.oldest != -1) entry.newest = -2;  // not relinked yet
    for (int32_t s = 0; s < slots_.SlotCount(); ++s) {
        if (!slots_.IsLive(s)) continue;
        const Hex h = elements_[static_cast<size_t>(s)].hex;
        const auto slot = static_cast<int32_t>(kept.size());
        kept.push_back({h, -1});
        // Find still works here because oldest, though outdated, is not -1; each entry has a live
        // copy, so each gets relinked.
        Copies& copies = *Find(h);
        if (copies.newest == -2)
            copies.oldest = slot;
        else
            kept[static_cast<size_t>(copies.newest)].nextSame = slot;
        copies.newest = slot;
    }
    elements_ = std::move(kept);
    slots_.Clear();
    slots_.Reserve(static_cast<int32_t>(elements_.capacity()));
    // Appending to the cleared row numbers slots from 0, matching the positions in elements_.
    for (size_t i = 0; i < elements_.size(); ++i) slots_.Append();
}

int WallList::CountOf(Hex h) const {
    const Copies* copies = Find(h);
    int count = 0;
    for (int32_t s = copies ? copies->oldest : -1; s != -1; s = elements_[static_cast<size_t>(s)].nextSame)
        ++count;
    return count;
}

void WallList::clear() {
    slots_.Clear();
    elements_.clear();
    table_.clear();
    tableUsed_ = 0;
}

std::vector<Hex> WallList::ToVector() const {
    std::vector<Hex> out;
    out.reserve(static_cast<size_t>(size()));
    for (int32_t s = 0; s < slots_.SlotCount(); ++s)
        if (slots_.IsLive(s)) out.push_back(elements_[static_cast<size_t>(s)].hex);
    return out;
}

}  // namespace hb
