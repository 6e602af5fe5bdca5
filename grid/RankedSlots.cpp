#include "grid/RankedSlots.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace hb {

namespace {

size_t LowBit(size_t i) { return i & (~i + 1); }

// Bit counting without a library call: std::popcount is one when the build does not
// target the popcnt instruction, and the pick is the generator's hottest loop.
int PopCount8(uint64_t byte) {
    byte = byte - ((byte >> 1) & 0x55u);
    byte = (byte & 0x33u) + ((byte >> 2) & 0x33u);
    return static_cast<int>((byte + (byte >> 4)) & 0x0Fu);
}

}  // namespace

int32_t RankedSlots::Append() {
    if (Bit(slots_) == 0) {
        // A new word: its tree node covers (i - lowbit(i), i], of which only the
        // earlier words hold anything yet.
        words_.push_back(0);
        const size_t i = words_.size();
        if (i >= tree_.size()) tree_.resize(2 * (tree_.size() - 1) + 1, kPastTheEnd);
        int32_t sum = 0;
        for (size_t j = i - 1; j > i - LowBit(i); j -= LowBit(j)) sum += tree_[j];
        tree_[i] = sum;
    }
    const int32_t slot = slots_++;
    words_[Word(slot)] |= uint64_t{1} << Bit(slot);
    AddToWord(Word(slot), 1);
    ++live_;
    return slot;
}

void RankedSlots::Kill(int32_t slot) {
    assert(slot >= 0 && slot < slots_ && IsLive(slot) && "RankedSlots::Kill: not a live slot");
    words_[Word(slot)] &= ~(uint64_t{1} << Bit(slot));
    AddToWord(Word(slot), -1);
    --live_;
}

void RankedSlots::AddToWord(size_t word, int32_t delta) {
    const size_t n = words_.size();
    for (size_t i = word + 1; i <= n; i += LowBit(i)) tree_[i] += delta;
}

int32_t RankedSlots::FindLive(int32_t k) const {
    assert(k >= 0 && k < live_ && "RankedSlots::FindLive: rank outside the live slots");
    // The tree's array is padded to a power of two with nodes that are never taken, so
    // the descent needs no bound test and compiles without data-dependent branches.
    size_t pos = 0;
    int32_t rest = k;
    for (size_t step = tree_.size() - 1; step != 0; step >>= 1) {
        const int32_t count = tree_[pos + step];
        const bool take = count <= rest;
        pos = take ? pos + step : pos;
        rest = take ? rest - count : rest;
    }
    // Word `pos` holds the answer: its rest-th set bit.
    uint64_t bits = words_[pos];
    unsigned base = 0;
    for (;;) {
        const int inByte = PopCount8(bits & 0xFFu);
        if (rest < inByte) break;
        rest -= inByte;
        bits >>= 8;
        base += 8;
    }
    for (; rest > 0; --rest) bits &= bits - 1;
    return static_cast<int32_t>((pos << 6) + base + static_cast<unsigned>(std::countr_zero(bits)));
}

void RankedSlots::Clear() {
    words_.clear();
    tree_.assign(2, kPastTheEnd);
    tree_[0] = 0;
    slots_ = 0;
    live_ = 0;
}

void RankedSlots::Reserve(int32_t slots) {
    const size_t words = (static_cast<size_t>(slots) + 63) / 64;
    words_.reserve(words);
    const size_t want = std::bit_ceil(std::max<size_t>(words, 1)) + 1;
    if (tree_.size() < want) tree_.resize(want, kPastTheEnd);
}

}  // namespace hb
