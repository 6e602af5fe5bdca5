#pragma once
// WallList: the maze's growth frontier. A list of cells in which one cell may stand
// several times; the generator draws an element by index and removes the first
// element equal to a cell. Both are O(log n) here, with the same results as a plain
// list: the elements keep their order, and the first equal element is the oldest
// copy still present (copies of a cell only ever leave from the front).
//
// The frontier stays small while millions of cells pass through it, so everything
// here is sized by what is in the list now: removed elements are compacted away once
// they outnumber the rest, and the copies of each cell are found through a small
// hash table of the cells present. That keeps the whole list in cache.

#include <cstdint>
#include <vector>

#include "grid/Hex.h"
#include "grid/RankedSlots.h"

namespace hb {

class WallList {
public:
    void push_back(Hex h);
    int size() const { return slots_.LiveCount(); }
    bool empty() const { return size() == 0; }
    /// The element at `index` in list order, 0 <= index < size().
    Hex operator[](int index) const { return elements_[static_cast<size_t>(slots_.FindLive(index))].hex; }
    /// Removes the first element equal to `h`; false if there is none.
    bool RemoveFirst(Hex h);
    /// How many elements equal `h`.
    int CountOf(Hex h) const;
    void clear();
    /// The elements in list order.
    std::vector<Hex> ToVector() const;

private:
    struct Element {
        Hex hex;
        int32_t nextSame = -1;  // the next slot holding the same cell
    };
    /// The copies of one cell still in the list: its oldest and newest slots.
    struct Copies {
        Hex hex;
        int32_t oldest = -1;  // -1: an empty bucket
        int32_t newest = -1;
    };

    size_t Bucket(Hex h) const;
    Copies* Find(Hex h);
    const Copies* Find(Hex h) const;
    Copies& Insert(Hex h);
    void Erase(Copies& entry);
    void GrowTable();
    void Compact();

    RankedSlots slots_;
    std::vector<Element> elements_;  // by slot
    std::vector<Copies> table_;      // open addressing, linear probing; size a power of two
    size_t tableUsed_ = 0;
};

}  // namespace hb
