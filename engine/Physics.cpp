/*
 * Finds the circles that touch a query circle by hashing collider centres into grid cells. Adding,
 * moving or resizing merely records work; Query runs Sync first, which turns moved objects into
 * queued colliders and then re-places those or rebuilds the whole grid. Removal takes effect at
 * once, because grid entries hold raw pointers. Each collider stores its own position in these
 * lists (slot_, and cell_ or large_), so a list and those fields must change together.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/CircleCollider.h"
#include "engine/Object.h"

namespace hb {

namespace {

// Bounds a cell index so that it fits int32_t, the ++ in Query's loops cannot overflow, and the
// span there stays near 2^62, within int64_t.
constexpr double kCellLimit = 1 << 30;
constexpr float kLargeInCells = 2.0f;  // a radius over this many cells goes to the large list

uint64_t CellKey(int32_t ix, int32_t iy) {
    // The inner cast keeps a negative row from sign-extending over the column: (-1, 2) gives
    // 0xFFFFFFFF00000002.
    return (static_cast<uint64_t>(static_cast<uint32_t>(ix)) << 32) | static_cast<uint32_t>(iy);
}

int32_t CellIndex(double v, double cell) {
    // Floor, not truncation, keeps -0.5 and 0.5 in different cells of size 1. The clamp comes
    // before the cast because casting an out-of-range double is undefined.
    return static_cast<int32_t>(std::clamp(std::floor(v / cell), -kCellLimit, kCellLimit));
}

// splitmix64's finaliser: both halves of the key (column and row) reach the low bits.
size_t Hash(uint64_t key) {
    key ^= key >> 30;
    key *= 0xBF58476D1CE4E5B9ull;
    key ^= key >> 27;
    key *= 0x94D049BB133111EBull;
    key ^= key >> 31;
    return static_cast<size_t>(key);
}

// Fills the gap with the last element, so list order is lost; Query sorts its hits and does not
// depend on it.
template <class T, class Pred>
void SwapRemoveIf(std::vector<T>& list, Pred pred) {
    auto it = std::find_if(list.begin(), list.end(), pred);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

// ---- registration ------------------------------------------------------------------

void Physics::Add(CircleCollider& collider) {
    collider.order_ = nextOrder_++;
    collider.slot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
    ++collider.GetObject().colliderCount_;
    Queue(collider);
}

void Physics::Remove(CircleCollider& collider) {
    // The slot may be out of date or belong to another collider by now, so the pointer stored
    // there must match too; a repeated Remove then does nothing.
    if (collider.slot_ >= colliders_.size() || colliders_[collider.slot_] != &collider) return;
    Unplace(collider);
    CircleCollider* last = colliders_.back();
    // The last collider takes over the freed slot: removing slot 1 of 4 moves slot 3 into 1. When
    // the collider is itself the last, this writes it onto itself.
    colliders_[collider.slot_] = last;
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    --collider.GetObject().colliderCount_;
    if (colliders_.empty()) {
        // Nothing left to index: forget the grid and stop following moves.
        for (const Ref<Object>& r : moved_)
            if (Object* o = r.Get()) o->transformChanged_ = false;
        moved_.clear();
        queued_.clear();
        table_.clear();
        cells_.clear();
        large_.clear();
        // Zero makes the next Sync that finds a collider rebuild.
        cellSize_ = 0.0f;
        maxRadius_ = 0.0f;
        countAtRebuild_ = 0;
    }
}

void Physics::Queue(CircleCollider& collider) {
    // The flag keeps a collider in the list once, even when both its object and a parent moved.
    if (collider.queued_) return;
    collider.queued_ = true;
    queued_.emplace_back(&collider);
}

void Physics::NoteMoved(Object& object) {
    moved_.emplace_back(&object);
}

// A parent's move shifts everything below it, so the walk covers all descendants, including those
// under objects without colliders.
void Physics::QueueSubtree(Object& object) {
    if (object.colliderCount_ > 0)
        for (const auto& c : object.GetAllComponents())
            if (auto* collider = dynamic_cast<CircleCollider*>(c.get())) Queue(*collider);
    for (Object* child : object.GetChildren()) QueueSubtree(*child);
}

// ---- keeping the grid up to date ---------------------------------------------------

void Physics::Sync() {
    for (const Ref<Object>& r : moved_) {
        if (Object* o = r.Get()) {
            o->transformChanged_ = false;
            QueueSubtree(*o);
        }
    }
    moved_.clear();
    if (colliders_.empty()) return;
    const size_t n = colliders_.size();
    // The grid is made again when the count doubles or falls to a quarter, and when the
    // typical query has outgrown its cells: a grid first made for point queries (taps)
    // would have a neighbourhood look at a number of cells that grows with the level.
    if (cellSize_ == 0.0f || n > 2 * countAtRebuild_ || 4 * n < countAtRebuild_ ||
        typicalQueryRadius_ > 2.0 * cellSize_) {
        Rebuild();
        return;
    }
    for (const Ref<CircleCollider>& r : queued_) {
        if (CircleCollider* c = r.Get(); c && c->queued_) {
            c->queued_ = false;
            // The old entry must go first, or the collider would be listed twice and hit twice.
            Unplace(*c);
            Place(*c);
        }
    }
    queued_.clear();
}

void Physics::Rebuild() {
    // The cell follows the typical collider diameter, and the typical query radius when
    // that is larger, so a query looks at a handful of cells.
    std::vector<float> diameters;
    diameters.reserve(colliders_.size());
    for (const CircleCollider* c : colliders_) {
        const float d = 2.0f * c->GetWorldRadius();
        // A NaN would break the ordering nth_element relies on.
        if (std::isfinite(d)) diameters.push_back(d);
    }
    float median = 0.0f;
    if (!diameters.empty()) {
        auto mid = diameters.begin() + static_cast<std::ptrdiff_t>(diameters.size() / 2);
        // Finds the middle value without a full sort; for 1, 2, 4, 10 it is 4. One huge collider
        // hardly shifts it, as it would a mean.
        std::nth_element(diameters.begin(), mid, diameters.end());
        median = *mid;
    }
    // The floor keeps the size above zero when all radii are zero: CellIndex divides by it, and
    // Sync reads zero as no grid.
    cellSize_ = std::max({median, static_cast<float>(typicalQueryRadius_), 1e-3f});
    countAtRebuild_ = colliders_.size();
    // A power of two lets a mask replace the modulo. A collider fills at most one cell, so the
    // table starts at most half full: 100 colliders get 256 slots.
    size_t tableSize = 16;
    while (tableSize < 2 * colliders_.size()) tableSize *= 2;
    table_.assign(tableSize, TableSlot{});
    cells_.clear();
    large_.clear();
    maxRadius_ = 0.0f;
    for (CircleCollider* c : colliders_) {
        c->cell_ = kNoCell;
        c->large_ = false;
        c->queued_ = false;
        Place(*c);
    }
    queued_.clear();
}

uint32_t Physics::FindCell(uint64_t key) const {
    if (table_.empty()) return kNoCell;
    const size_t mask = table_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        const TableSlot& s = table_[i];
        // An empty slot ends the probe. This holds because emptied cells keep their table slot
        // until the grid is cleared or rebuilt.
        if (s.cell == kNoCell) return kNoCell;
        if (s.key == key) return s.cell;
    }
}

uint32_t Physics::FindOrAddCell(uint64_t key) {
    // Staying at most half full guarantees that probes meet an empty slot. With 16 slots, the
    // ninth cell triggers growth.
    if (2 * (cells_.size() + 1) > table_.size()) {
        // Grow and reinsert: cells keep their indices.
        std::vector<TableSlot> old;
        old.swap(table_);
        table_.assign(std::max<size_t>(16, old.size() * 2), TableSlot{});
        const size_t mask = table_.size() - 1;
        for (const TableSlot& s : old) {
            if (s.cell == kNoCell) continue;
            size_t i = Hash(s.key) & mask;
            while (table_[i].cell != kNoCell) i = (i + 1) & mask;
            table_[i] = s;
        }
    }
    const size_t mask = table_.size() - 1;
    size_t i = Hash(key) & mask;
    for (; table_[i].cell != kNoCell; i = (i + 1) & mask)
        if (table_[i].key == key) return table_[i].cell;
    table_[i] = TableSlot{key, static_cast<uint32_t>(cells_.size())};
    cells_.emplace_back();
    return table_[i].cell;
}

void Physics::Place(CircleCollider& c) {
    const Vec2 centre = c.GetWorldCentre();
    const float r = c.GetWorldRadius();
    const Entry entry{centre.x, centre.y, r, &c};
    // Oversized circles stay out of the grid because one of them would raise maxRadius_ and widen
    // every query.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(r) ||
        r > kLargeInCells * cellSize_) {
        c.large_ = true;  // (a collider at no finite place never matches, but stays accounted for)
        large_.push_back(entry);
        return;
    }
    // Unplace does not lower this, so it may exceed the real maximum until a rebuild; queries then
    // scan more cells but miss nothing.
    maxRadius_ = std::max(maxRadius_, r);
    c.cell_ = FindOrAddCell(CellKey(CellIndex(centre.x, cellSize_), CellIndex(centre.y, cellSize_)));
    cells_[c.cell_].push_back(entry);
}

void Physics::Unplace(CircleCollider& c) {
    const auto mine = [&c](const Entry& e) { return e.collider == &c; };
    if (c.large_)
        SwapRemoveIf(large_, mine);
    else if (c.cell_ != kNoCell)
        SwapRemoveIf(cells_[c.cell_], mine);
    c.large_ = false;
    c.cell_ = kNoCell;
}

// ---- queries -----------------------------------------------------------------------

std::vector<CircleCollider*> Physics::OverlapSphere(Vec3 centre, float radius) {
    if (radius > 0.0f && std::isfinite(radius))
        typicalQueryRadius_ = typicalQueryRadius_ == 0.0 ? radius : 0.9 * typicalQueryRadius_ + 0.1 * radius;
    return Query(centre, radius);
}

CircleCollider* Physics::ColliderAt(Vec3 point) {
    auto hits = Query(point, 0.0f);
    // Hits are sorted by creation, so the last is the newest.
    return hits.empty() ? nullptr : hits.back();
}

std::vector<CircleCollider*> Physics::Query(Vec3 centre, float radius) {
    Sync();
    std::vector<CircleCollider*> out;
    // The negated comparison also rejects a NaN radius.
    if (colliders_.empty() || !(radius >= 0.0f) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return out;
    using Hit = QueryHit;
    std::vector<Hit>& hits = hits_;
    hits.clear();
    const double cx = centre.x, cy = centre.y, r = radius;
    const auto test = [&](const Entry& e) {
        const double dx = e.x - cx, dy = e.y - cy, reach = r + e.radius;
        // Comparing squares avoids a root; centres 3 apart with radii 1 and 2 give 9 > 9, which is
        // false, so touching counts.
        if (dx * dx + dy * dy > reach * reach) return;
        CircleCollider* c = e.collider;
        const Object& o = c->GetObject();
        // Read at query time, so enabling or deactivating needs no grid update.
        if (c->IsEnabled() && o.IsActiveInHierarchy()) hits.push_back({o.GetSerial(), c->order_, c});
    };
    // A centre further than radius + the largest radius from the query cannot touch it.
    const double reach = r + maxRadius_;
    const double cell = cellSize_;
    // With centre 10, radius 1, largest radius 2 and cell size 4, the range 7 to 13 covers columns
    // 1 to 3.
    const int32_t x0 = CellIndex(cx - reach, cell), x1 = CellIndex(cx + reach, cell);
    const int32_t y0 = CellIndex(cy - reach, cell), y1 = CellIndex(cy + reach, cell);
    const int64_t span = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    // Walking the existing cells is cheaper once the range holds more positions than there are
    // cells; the distance test gives the same hits either way.
    if (span > static_cast<int64_t>(cells_.size())) {
        for (const auto& entries : cells_)  // a query wider than the level
            for (const Entry& e : entries) test(e);
    } else {
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t y = y0; y <= y1; ++y) {
                const uint32_t found = FindCell(CellKey(x, y));
                if (found == kNoCell) continue;
                for (const Entry& e : cells_[found]) test(e);
            }
        }
    }
    for (const Entry& e : large_) test(e);
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.serial != b.serial ? a.serial < b.serial : a.order < b.order;
    });
    out.reserve(hits.size());
    for (const Hit& h : hits) out.push_back(h.collider);
    return out;
}

}  // namespace hb
