#include "grid/WallList.h"

namespace hb {

namespace {
// Beyond this many cells a flat array costs more memory than the maze is worth.
constexpr int64_t kMaxDenseCells = int64_t{1} << 27;
}  // namespace

WallList::WallList(HexBox box) : box_(box) {
    if (box.width > 0 && box.height > 0 && box.Area() <= kMaxDenseCells) dense_.resize(static_cast<size_t>(box.Area()));
}

WallList::Copies& WallList::CopiesOf(Hex h) {
    if (!dense_.empty() && box_.Contains(h))
        return dense_[static_cast<size_t>(h.r - box_.minR) * static_cast<size_t>(box_.width) +
                      static_cast<size_t>(h.q - box_.minQ)];
    return outside_[h];
}

WallList::Copies WallList::Find(Hex h) const {
    if (!dense_.empty() && box_.Contains(h))
        return dense_[static_cast<size_t>(h.r - box_.minR) * static_cast<size_t>(box_.width) +
                      static_cast<size_t>(h.q - box_.minQ)];
    auto it = outside_.find(h);
    return it == outside_.end() ? Copies{} : it->second;
}

void WallList::push_back(Hex h) {
    const int32_t slot = slots_.Append();
    slotHex_.push_back(h);
    nextSame_.push_back(-1);
    Copies& copies = CopiesOf(h);
    if (copies.newest == -1)
        copies.oldest = slot;
    else
        nextSame_[static_cast<size_t>(copies.newest)] = slot;
    copies.newest = slot;
}

bool WallList::RemoveFirst(Hex h) {
    Copies& copies = CopiesOf(h);
    const int32_t first = copies.oldest;
    if (first == -1) return false;
    slots_.Kill(first);
    const int32_t next = nextSame_[static_cast<size_t>(first)];
    copies.oldest = next;
    if (next == -1) copies.newest = -1;
    return true;
}

int WallList::CountOf(Hex h) const {
    int count = 0;
    for (int32_t s = Find(h).oldest; s != -1; s = nextSame_[static_cast<size_t>(s)]) ++count;
    return count;
}

void WallList::clear() {
    for (Hex h : slotHex_)
        if (!dense_.empty() && box_.Contains(h)) CopiesOf(h) = Copies{};
    outside_.clear();
    slots_.Clear();
    slotHex_.clear();
    nextSame_.clear();
}

void WallList::reserve(int n) {
    slots_.Reserve(n);
    slotHex_.reserve(static_cast<size_t>(n));
    nextSame_.reserve(static_cast<size_t>(n));
}

std::vector<Hex> WallList::ToVector() const {
    std::vector<Hex> out;
    out.reserve(static_cast<size_t>(size()));
    for (int32_t s = 0; s < slots_.SlotCount(); ++s)
        if (slots_.IsLive(s)) out.push_back(slotHex_[static_cast<size_t>(s)]);
    return out;
}

}  // namespace hb
