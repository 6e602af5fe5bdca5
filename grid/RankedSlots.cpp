#include "grid/RankedSlots.h"

#include <bit>
#include <cassert>

namespace hb {

namespace {
size_t LowBit(size_t i) { return i & (~i + 1); }
}  // namespace

int32_t RankedSlots::Append() {
    if (Bit(slots_) == 0) {
        // A new word: its tree node covers (i - lowbit(i), i], of which only the
        // earlier words hold anything yet.
        words_.push_back(0);
        const size_t i = words_.size();
        int32_t sum = 0;
        for (size_t j = i - 1; j > i - LowBit(i); j -= LowBit(j)) sum += tree_[j];
        tree_.push_back(sum);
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
    const size_t n = words_.size();
    size_t pos = 0;
    int32_t rest = k;
    for (size_t step = std::bit_floor(n); step != 0; step >>= 1) {
        if (pos + step <= n && tree_[pos + step] <= rest) {
            pos += step;
            rest -= tree_[pos];
        }
    }
    // Word `pos` holds the answer: its rest-th set bit.
    uint64_t bits = words_[pos];
    unsigned base = 0;
    for (;;) {
        const int inByte = std::popcount(bits & 0xFFu);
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
    tree_.assign(1, 0);
    slots_ = 0;
    live_ = 0;
}

void RankedSlots::Reserve(int32_t slots) {
    const size_t words = (static_cast<size_t>(slots) + 63) / 64;
    words_.reserve(words);
    tree_.reserve(words + 1);
}

}  // namespace hb
