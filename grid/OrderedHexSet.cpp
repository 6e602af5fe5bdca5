/*
 * Keeps a set of cells in insertion order. entries_ holds the order, alive_ marks which entries
 * still count, index_ maps a cell to its entry, and members_ holds a bit per cell of the dense
 * box. Remove only marks an entry dead; Compact closes the gaps once At needs exact positions.
 */
#include "grid/OrderedHexSet.h"

#include <algorithm>
#include <cassert>

namespace hb {

void OrderedHexSet::SetMember(Hex h, bool member) {
    // Cells outside the dense box have no bit and are tracked by index_ alone.
    if (!index_.InDense(h)) return;
    const size_t slot = index_.DenseSlot(h);
    const uint64_t bit = uint64_t{1} << (slot & 63);
    if (member)
        members_[slot >> 6] |= bit;
    else
        members_[slot >> 6] &= ~bit;
}

bool OrderedHexSet::Add(Hex h) {
    if (Contains(h)) return false;
    SetMember(h, true);
    // A cell added again after removal goes to the end, not to its old place.
    index_.Set(h, static_cast<int32_t>(entries_.size()));
    entries_.push_back(h);
    alive_.push_back(1);
    return true;
}

bool OrderedHexSet::Remove(Hex h) {
    if (!Contains(h)) return false;
    const int32_t at = index_.Get(h);
    index_.Erase(h);
    SetMember(h, false);
    alive_[static_cast<size_t>(at)] = 0;
    ++removed_;
    if (removed_ == static_cast<int>(entries_.size())) {
        // The last member went: the index is clean already.
        entries_.clear();
        alive_.clear();
        removed_ = 0;
    }
    return true;
}

void OrderedHexSet::Clear() {
    // With a box of 400 cells, up to 99 entries are erased singly; from 100 on, everything is
    // wiped.
    if (entries_.size() * 4 < static_cast<size_t>(index_.Box().Area())) {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (alive_[i]) {
                index_.Erase(entries_[i]);
                SetMember(entries_[i], false);
            }
    } else {
        index_.Clear();
        std::fill(members_.begin(), members_.end(), 0);
    }
    entries_.clear();
    alive_.clear();
    removed_ = 0;
}

Hex OrderedHexSet::At(int n) const {
    assert(n >= 0 && n < Count() && "OrderedHexSet::At: index outside the set");
    if (removed_ != 0) Compact();
    return entries_[static_cast<size_t>(n)];
}

std::vector<Hex> OrderedHexSet::ToVector() const {
    return {begin(), end()};
}

void OrderedHexSet::Compact() const {
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!alive_[i]) continue;
        // `kept` never passes `i`, so no unread entry is overwritten.
        entries_[kept] = entries_[i];
        index_.Set(entries_[kept], static_cast<int32_t>(kept));
        ++kept;
    }
    entries_.resize(kept);
    alive_.assign(kept, 1);
    removed_ = 0;
}

}  // namespace hb
