#pragma once
// OrderedHexSet: the generator's set of cells. It enumerates its members in the order
// in which they were added (a copy keeps the source's order; later additions follow),
// because random picks and connector orientation depend on that order. Membership,
// addition and removal are O(1); the n-th member in set order is O(1) (after a removal,
// the first such pick compacts the set once, O(count)).

#include <cstdint>
#include <iterator>
#include <vector>

#include "grid/Hex.h"
#include "grid/HexIndex.h"

namespace hb {

class OrderedHexSet {
public:
    /// Indexes every cell through a hash map.
    OrderedHexSet() = default;
    /// Cells inside `box` are indexed through a flat array (faster); others still work.
    explicit OrderedHexSet(HexBox box) : index_(box), members_((index_.DenseSize() + 63) / 64, 0) {}

    /// Appends `h` unless it is a member; true if it was added.
    bool Add(Hex h);
    bool Contains(Hex h) const {
        // Inside the box a bit per cell answers from cache where the index would not.
        if (index_.InDense(h)) {
            const size_t slot = index_.DenseSlot(h);
            return (members_[slot >> 6] >> (slot & 63)) & 1u;
        }
        return index_.Get(h) != HexIndex::kAbsent;
    }
    /// True if `h` was a member.
    bool Remove(Hex h);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()) - removed_; }
    bool Empty() const { return Count() == 0; }
    /// The n-th member in set order, 0 <= n < Count().
    Hex At(int n) const;
    /// A key that orders members as the set enumerates them (smaller: earlier);
    /// -1 for a non-member. Keys stay comparable until the next removal.
    int OrderKey(Hex h) const { return index_.Get(h); }
    void Reserve(size_t n) { entries_.reserve(n); }
    /// The members in set order.
    std::vector<Hex> ToVector() const;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Hex;
        using difference_type = std::ptrdiff_t;
        using pointer = const Hex*;
        using reference = Hex;
        iterator() = default;
        iterator(const OrderedHexSet* set, size_t at) : set_(set), at_(at) { SkipRemoved(); }
        Hex operator*() const { return set_->entries_[at_]; }
        iterator& operator++() {
            ++at_;
            SkipRemoved();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        void SkipRemoved() {
            if (set_->removed_ == 0) return;
            while (at_ < set_->entries_.size() && !set_->alive_[at_]) ++at_;
        }
        const OrderedHexSet* set_ = nullptr;
        size_t at_ = 0;
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, entries_.size()}; }

private:
    void Compact() const;
    void SetMember(Hex h, bool member);

    // Removal leaves a tombstone (alive_ false) so that enumeration order stays put.
    mutable std::vector<Hex> entries_;
    mutable std::vector<uint8_t> alive_;
    mutable int removed_ = 0;
    mutable HexIndex index_;         // member -> position in entries_
    std::vector<uint64_t> members_;  // membership bits of the cells in the index's flat array
};

}  // namespace hb
