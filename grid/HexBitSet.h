#pragma once
// HexBitSet: an unordered set of cells as one bit per cell of a box (cells outside the
// box go to a hash set). A million-cell maze fits in 128 KB, so scans that test every
// neighbour of every cell stay in cache.

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "grid/Hex.h"
#include "grid/HexIndex.h"

namespace hb {

class HexBitSet {
public:
    explicit HexBitSet(HexBox box)
        : box_(box), bits_(static_cast<size_t>((std::max<int64_t>(box.Area(), 0) + 63) / 64), 0) {}

    bool Contains(Hex h) const {
        if (box_.Contains(h)) {
            const size_t i = Slot(h);
            return (bits_[i >> 6] >> (i & 63)) & 1u;
        }
        return outside_.count(h) != 0;
    }
    void Add(Hex h) {
        if (box_.Contains(h)) {
            const size_t i = Slot(h);
            bits_[i >> 6] |= uint64_t{1} << (i & 63);
        } else {
            outside_.insert(h);
        }
    }

private:
    size_t Slot(Hex h) const {
        return static_cast<size_t>(h.r - box_.minR) * static_cast<size_t>(box_.width) +
               static_cast<size_t>(h.q - box_.minQ);
    }

    HexBox box_;
    std::vector<uint64_t> bits_;
    std::unordered_set<Hex> outside_;
};

}  // namespace hb
