#pragma once
// HexIndex: a map from cells to non-negative ints (absent: -1) for the generator's
// hot loops. Cells inside a box given at construction live in a flat array (the maze
// and its one-cell margin), so lookups there are one load; cells outside it fall back
// to a hash map, so any cell can be stored.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "grid/Hex.h"

namespace hb {

/// A rectangle of axial coordinates: minQ <= q < minQ + width, minR <= r < minR + height.
struct HexBox {
    int32_t minQ = 0;
    int32_t minR = 0;
    int32_t width = 0;
    int32_t height = 0;

    /// The cells (0..width-1, 0..height-1) and `margin` more on each side.
    static HexBox AroundGrid(int32_t gridWidth, int32_t gridHeight, int32_t margin);
    bool Contains(Hex h) const {
        return h.q >= minQ && h.r >= minR && int64_t{h.q} - minQ < width && int64_t{h.r} - minR < height;
    }
    int64_t Area() const { return int64_t{width} * height; }
};

class HexIndex {
public:
    static constexpr int32_t kAbsent = -1;

    /// Hash map only.
    HexIndex() = default;
    /// Flat array over `box` (unless the box is too large to hold flat), hash map outside it.
    explicit HexIndex(HexBox box);

    int32_t Get(Hex h) const {
        if (!dense_.empty() && box_.Contains(h)) return dense_[Slot(h)];
        return GetOutside(h);
    }
    void Set(Hex h, int32_t value) {
        if (!dense_.empty() && box_.Contains(h))
            dense_[Slot(h)] = value;
        else
            outside_[h] = value;
    }
    void Erase(Hex h) {
        if (!dense_.empty() && box_.Contains(h))
            dense_[Slot(h)] = kAbsent;
        else
            outside_.erase(h);
    }
    void Clear();
    const HexBox& Box() const { return box_; }
    /// True when `h` is held in the flat array, at DenseSlot(h).
    bool InDense(Hex h) const { return !dense_.empty() && box_.Contains(h); }
    size_t DenseSize() const { return dense_.size(); }
    size_t DenseSlot(Hex h) const { return Slot(h); }

private:
    size_t Slot(Hex h) const {
        return static_cast<size_t>(h.r - box_.minR) * static_cast<size_t>(box_.width) +
               static_cast<size_t>(h.q - box_.minQ);
    }
    int32_t GetOutside(Hex h) const;

    HexBox box_;
    std::vector<int32_t> dense_;
    std::unordered_map<Hex, int32_t> outside_;
};

}  // namespace hb
