#pragma once
// RankedSlots: a growing row of slots, each live or dead, that answers "which slot is
// the k-th live one?" in O(log n). Lists that the game draws from by index and removes
// from in the middle (the maze's walls, the cells still to create) keep their elements
// in slots and ask this row for the k-th element, so a removal never shifts anything.
//
// Live flags are packed 64 to a word and words are grouped 8 to a leaf; a Fenwick tree
// over the leaves' live counts is small enough to stay in the first-level cache even
// for a million-cell maze.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hb {

class RankedSlots {
public:
    /// Adds a live slot after the last one; returns its number (0, 1, 2, ...).
    int32_t Append();
    /// Marks a live slot dead.
    void Kill(int32_t slot);
    bool IsLive(int32_t slot) const { return (words_[Word(slot)] >> Bit(slot)) & 1u; }
    int32_t LiveCount() const { return live_; }
    int32_t SlotCount() const { return slots_; }
    /// The slot of the k-th live slot in slot order, 0 <= k < LiveCount().
    int32_t FindLive(int32_t k) const;
    void Clear();
    void Reserve(int32_t slots);

private:
    static constexpr size_t kWordsPerLeaf = 8;
    static constexpr unsigned kSlotsPerLeafShift = 9;  // 8 words of 64 slots
    static size_t Word(int32_t slot) { return static_cast<size_t>(slot) >> 6; }
    static unsigned Bit(int32_t slot) { return static_cast<unsigned>(slot) & 63u; }
    static size_t Leaf(int32_t slot) { return static_cast<size_t>(slot) >> kSlotsPerLeafShift; }
    void AddToLeaf(size_t leaf, int32_t delta);

    static constexpr int32_t kPastTheEnd = INT32_MAX;

    std::vector<uint64_t> words_;  // always whole leaves
    // 1-based Fenwick tree over the leaves' live counts, padded with kPastTheEnd so that
    // its size is a power of two plus one.
    std::vector<int32_t> tree_{0, kPastTheEnd};
    int32_t slots_ = 0;
    int32_t live_ = 0;
};

}  // namespace hb
