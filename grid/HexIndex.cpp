#include "grid/HexIndex.h"

#include <algorithm>

namespace hb {

namespace {
// Beyond this many cells a flat array costs more memory than the maze is worth.
constexpr int64_t kMaxDenseCells = int64_t{1} << 27;
}  // namespace

HexBox HexBox::AroundGrid(int32_t gridWidth, int32_t gridHeight, int32_t margin) {
    return HexBox{-margin, -margin, std::max(gridWidth, 0) + 2 * margin,
                  std::max(gridHeight, 0) + 2 * margin};
}

HexIndex::HexIndex(HexBox box) : box_(box) {
    if (box.width > 0 && box.height > 0 && box.Area() <= kMaxDenseCells)
        dense_.assign(static_cast<size_t>(box.Area()), kAbsent);
}

void HexIndex::Clear() {
    std::fill(dense_.begin(), dense_.end(), kAbsent);
    outside_.clear();
}

int32_t HexIndex::GetOutside(Hex h) const {
    auto it = outside_.find(h);
    return it == outside_.end() ? kAbsent : it->second;
}

}  // namespace hb
