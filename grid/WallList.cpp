#include "grid/WallList.h"

namespace hb {

void WallList::push_back(Hex h) {
    const int32_t slot = slots_.Append();
    slotHex_.push_back(h);
    nextSame_.push_back(-1);
    const int32_t last = tail_.Get(h);
    if (last == HexIndex::kAbsent)
        head_.Set(h, slot);
    else
        nextSame_[static_cast<size_t>(last)] = slot;
    tail_.Set(h, slot);
}

bool WallList::RemoveFirst(Hex h) {
    const int32_t first = head_.Get(h);
    if (first == HexIndex::kAbsent) return false;
    slots_.Kill(first);
    const int32_t next = nextSame_[static_cast<size_t>(first)];
    if (next == -1) {
        head_.Erase(h);
        tail_.Erase(h);
    } else {
        head_.Set(h, next);
    }
    return true;
}

int WallList::CountOf(Hex h) const {
    int count = 0;
    for (int32_t s = head_.Get(h); s != -1 && s != HexIndex::kAbsent; s = nextSame_[static_cast<size_t>(s)]) ++count;
    return count;
}

void WallList::clear() {
    for (size_t s = 0; s < slotHex_.size(); ++s) {
        head_.Erase(slotHex_[s]);
        tail_.Erase(slotHex_[s]);
    }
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
