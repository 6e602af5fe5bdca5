#pragma once
// HexParallelogram: the level's allowed cells, every (i, j) with 0 <= i < width and
// 0 <= j < height. A set of cells that is held as its two sides: membership is a
// bounds test and the count a product.

#include <cstdint>

#include "grid/Hex.h"

namespace hb {

class HexParallelogram {
public:
    HexParallelogram() = default;
    HexParallelogram(int32_t width, int32_t height)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {}

    bool Contains(Hex h) const { return h.q >= 0 && h.q < width_ && h.r >= 0 && h.r < height_; }
    int64_t Count() const { return int64_t{width_} * height_; }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace hb
