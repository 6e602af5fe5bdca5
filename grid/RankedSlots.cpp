#include "grid/RankedSlots.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

namespace hb {

namespace {

size_t LowBit(size_t i) {
    return i & (~i + 1);
}

// Bit counting without a library call: std::popcount is one when the build does not
// target the popcnt instruction, and the pick is the generator's hottest loop.
int PopCount(uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((x * 0x0101010101010101ull) >> 56);
}

/// kSelectInByte[b][n]: the position of the n-th set bit of the byte b.
constexpr auto kSelectInByte = [] {
    std::array<std::array<uint8_t, 8>, 256> table{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned n = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if ((b >> bit) & 1u) table[b][n++] = static_cast<uint8_t>(bit);
    }
    return table;
}();

/// The position of the n-th set bit of `bits` (which has more than n set bits), found by
/// halving without branches on the data.
unsigned SelectBit(uint64_t bits, int n) {
    unsigned base = 0;
    for (unsigned width : {32u, 16u, 8u}) {
        const int below = PopCount(bits & ((uint64_t{1} << width) - 1));
        const int upper = -static_cast<int>(n >= below);
        n -= below & upper;
        const unsigned shift = width & static_cast<unsigned>(upper);
        base += shift;
        bits >>= shift;
    }
    return base + kSelectInByte[bits & 0xFFu][static_cast<size_t>(n)];
}

}  // namespace

int32_t RankedSlots::Append() {
    if ((static_cast<uint32_t>(slots_) & ((1u << kSlotsPerLeafShift) - 1)) == 0) {
        // A new leaf: its tree node covers (i - lowbit(i), i], of which only the
        // earlier leaves hold anything yet.
        words_.resize(words_.size() + kWordsPerLeaf, 0);
        const size_t i = words_.size() / kWordsPerLeaf;
        if (i >= tree_.size()) tree_.resize(2 * (tree_.size() - 1) + 1, kPastTheEnd);
        int32_t sum = 0;
        for (size_t j = i - 1; j > i - LowBit(i); j -= LowBit(j)) sum += tree_[j];
        tree_[i] = sum;
    }
    const int32_t slot = slots_++;
    words_[Word(slot)] |= uint64_t{1} << Bit(slot);
    AddToLeaf(Leaf(slot), 1);
    ++live_;
    return slot;
}

void RankedSlots::Kill(int32_t slot) {
    assert(slot >= 0 && slot < slots_ && IsLive(slot) && "RankedSlots::Kill: not a live slot");
    words_[Word(slot)] &= ~(uint64_t{1} << Bit(slot));
    AddToLeaf(Leaf(slot), -1);
    --live_;
}

void RankedSlots::AddToLeaf(size_t leaf, int32_t delta) {
    const size_t n = words_.size() / kWordsPerLeaf;
    for (size_t i = leaf + 1; i <= n; i += LowBit(i)) tree_[i] += delta;
}

int32_t RankedSlots::FindLive(int32_t k) const {
    assert(k >= 0 && k < live_ && "RankedSlots::FindLive: rank outside the live slots");
    // The tree's array is padded to a power of two with nodes that are never taken, so
    // the descent needs no bound test and compiles without data-dependent branches.
    size_t pos = 0;
    int32_t rest = k;
    for (size_t step = tree_.size() - 1; step != 0; step >>= 1) {
        const int32_t count = tree_[pos + step];
        // All ones when the node is taken; masks rather than a branch the compiler keeps.
        const size_t take = size_t{0} - static_cast<size_t>(count <= rest);
        pos += step & take;
        rest -= count & static_cast<int32_t>(take);
    }
    // Leaf `pos` holds the answer: find its word, then the bit.
    const uint64_t* words = &words_[pos * kWordsPerLeaf];
    std::array<int, kWordsPerLeaf> counts;
    for (size_t w = 0; w < kWordsPerLeaf; ++w) counts[w] = PopCount(words[w]);
    size_t word = 0;
    for (size_t w = 0; w + 1 < kWordsPerLeaf; ++w) {
        const int past = -static_cast<int>(rest >= counts[word]);
        rest -= counts[word] & past;
        word += static_cast<size_t>(past & 1);
    }
    return static_cast<int32_t>(((pos * kWordsPerLeaf + word) << 6) + SelectBit(words[word], rest));
}

void RankedSlots::Clear() {
    words_.clear();
    tree_.assign(2, kPastTheEnd);
    tree_[0] = 0;
    slots_ = 0;
    live_ = 0;
}

void RankedSlots::Reserve(int32_t slots) {
    const size_t leaves =
        (static_cast<size_t>(slots) + (size_t{1} << kSlotsPerLeafShift) - 1) >> kSlotsPerLeafShift;
    words_.reserve(leaves * kWordsPerLeaf);
    const size_t want = std::bit_ceil(std::max<size_t>(leaves, 1)) + 1;
    if (tree_.size() < want) tree_.resize(want, kPastTheEnd);
}

}  // namespace hb
