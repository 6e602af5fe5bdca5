#pragma once
// WallList: the maze's growth frontier. A list of cells in which one cell may stand
// several times; the generator draws an element by index and removes the first
// element equal to a cell. Both are O(log n) here, with the same results as a plain
// list: the elements keep their order, and the first equal element is the oldest
// copy still present (copies of a cell only ever leave from the front).

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "grid/Hex.h"
#include "grid/HexIndex.h"
#include "grid/RankedSlots.h"

namespace hb {

class WallList {
public:
    WallList() = default;
    /// Cells inside `box` are indexed through a flat array (faster); others still work.
    explicit WallList(HexBox box);

    void push_back(Hex h);
    int size() const { return slots_.LiveCount(); }
    bool empty() const { return size() == 0; }
    /// The element at `index` in list order, 0 <= index < size().
    Hex operator[](int index) const { return slotHex_[static_cast<size_t>(slots_.FindLive(index))]; }
    /// Removes the first element equal to `h`; false if there is none.
    bool RemoveFirst(Hex h);
    /// How many elements equal `h`.
    int CountOf(Hex h) const;
    void clear();
    void reserve(int n);
    /// The elements in list order.
    std::vector<Hex> ToVector() const;

private:
    /// The copies of one cell still in the list, oldest and newest; -1 when none.
    struct Copies {
        int32_t oldest = -1;
        int32_t newest = -1;
    };
    Copies& CopiesOf(Hex h);
    Copies Find(Hex h) const;

    RankedSlots slots_;
    std::vector<Hex> slotHex_;
    std::vector<int32_t> nextSame_;  // the next slot holding the same cell, or -1
    HexBox box_;
    std::vector<Copies> dense_;  // cells of box_
    std::unordered_map<Hex, Copies> outside_;
};

}  // namespace hb
