#include "engine/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/CircleCollider.h"
#include "engine/Object.h"

namespace hb {

namespace {

// A collider spanning more cells than this is checked by every query instead.
constexpr int64_t kMaxCellsPerCollider = 64;
constexpr double kCellLimit = 1 << 30;

uint64_t CellKey(int32_t ix, int32_t iy) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(ix)) << 32) | static_cast<uint32_t>(iy);
}

int32_t CellIndex(double v, double cell) {
    const double c = std::clamp(std::floor(v / cell), -kCellLimit, kCellLimit);
    return static_cast<int32_t>(c);
}

template <class T>
void SwapRemove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

void Physics::Add(CircleCollider& collider) {
    collider.order_ = nextOrder_++;
    collider.slot_ = static_cast<uint32_t>(colliders_.size());
    colliders_.push_back(&collider);
    ++collider.GetObject().colliderCount_;
    Queue(collider);
}

void Physics::Remove(CircleCollider& collider) {
    if (collider.slot_ >= colliders_.size() || colliders_[collider.slot_] != &collider) return;
    Unplace(collider);
    CircleCollider* last = colliders_.back();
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
        cells_.clear();
        large_.clear();
        cellSize_ = 0.0f;
        countAtCellChoice_ = 0;
    }
}

void Physics::Queue(CircleCollider& collider) {
    if (collider.queued_) return;
    collider.queued_ = true;
    queued_.emplace_back(&collider);
}

void Physics::NoteMoved(Object& object) { moved_.emplace_back(&object); }

void Physics::QueueSubtree(Object& object) {
    if (object.colliderCount_ > 0)
        for (const auto& c : object.GetAllComponents())
            if (auto* collider = dynamic_cast<CircleCollider*>(c.get())) Queue(*collider);
    for (Object* child : object.GetChildren()) QueueSubtree(*child);
}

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
    if (cellSize_ == 0.0f || n > 2 * countAtCellChoice_ || 4 * n < countAtCellChoice_) {
        ChooseCellSize();
        cells_.clear();
        large_.clear();
        for (CircleCollider* c : colliders_) {
            c->cells_.clear();
            c->large_ = false;
            c->queued_ = false;
            Place(*c);
        }
        queued_.clear();
        return;
    }
    for (const Ref<CircleCollider>& r : queued_) {
        if (CircleCollider* c = r.Get(); c && c->queued_) {
            c->queued_ = false;
            Unplace(*c);
            Place(*c);
        }
    }
    queued_.clear();
}

void Physics::ChooseCellSize() {
    std::vector<float> diameters;
    diameters.reserve(colliders_.size());
    for (const CircleCollider* c : colliders_) {
        const float d = 2.0f * c->GetWorldRadius();
        if (std::isfinite(d)) diameters.push_back(d);
    }
    float median = 0.0f;
    if (!diameters.empty()) {
        auto mid = diameters.begin() + static_cast<std::ptrdiff_t>(diameters.size() / 2);
        std::nth_element(diameters.begin(), mid, diameters.end());
        median = *mid;
    }
    cellSize_ = std::max({median, static_cast<float>(typicalQueryRadius_), 1e-3f});
    countAtCellChoice_ = colliders_.size();
}

void Physics::Place(CircleCollider& c) {
    const Vec2 centre = c.GetWorldCentre();
    const float r = c.GetWorldRadius();
    c.indexedCentre_ = centre;
    c.indexedRadius_ = r;
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(r)) {
        c.large_ = true;  // never matches, but stays accounted for
        large_.push_back(&c);
        return;
    }
    const double cell = cellSize_;
    const int32_t x0 = CellIndex(centre.x - r, cell), x1 = CellIndex(centre.x + r, cell);
    const int32_t y0 = CellIndex(centre.y - r, cell), y1 = CellIndex(centre.y + r, cell);
    const int64_t count = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    if (count > kMaxCellsPerCollider) {
        c.large_ = true;
        large_.push_back(&c);
        return;
    }
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t y = y0; y <= y1; ++y) {
            const uint64_t key = CellKey(x, y);
            cells_[key].push_back(&c);
            c.cells_.push_back(key);
        }
    }
}

void Physics::Unplace(CircleCollider& c) {
    if (c.large_) {
        SwapRemove(large_, &c);
        c.large_ = false;
    }
    for (uint64_t key : c.cells_) {
        auto it = cells_.find(key);
        if (it == cells_.end()) continue;
        SwapRemove(it->second, &c);
        if (it->second.empty()) cells_.erase(it);
    }
    c.cells_.clear();
}

std::vector<CircleCollider*> Physics::OverlapSphere(Vec3 centre, float radius) {
    if (radius > 0.0f && std::isfinite(radius))
        typicalQueryRadius_ = typicalQueryRadius_ == 0.0 ? radius : 0.9 * typicalQueryRadius_ + 0.1 * radius;
    return Query(centre, radius);
}

CircleCollider* Physics::ColliderAt(Vec3 point) {
    auto hits = Query(point, 0.0f);
    return hits.empty() ? nullptr : hits.back();
}

std::vector<CircleCollider*> Physics::Query(Vec3 centre, float radius) {
    Sync();
    std::vector<CircleCollider*> out;
    if (colliders_.empty() || !(radius >= 0.0f) || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return out;
    if (++stamp_ == 0) {
        for (CircleCollider* c : colliders_) c->stamp_ = 0;
        stamp_ = 1;
    }
    const double cx = centre.x, cy = centre.y, r = radius;
    auto test = [&](CircleCollider* c) {
        if (c->stamp_ == stamp_) return;
        c->stamp_ = stamp_;
        const double dx = c->indexedCentre_.x - cx;
        const double dy = c->indexedCentre_.y - cy;
        const double reach = r + c->indexedRadius_;
        if (dx * dx + dy * dy <= reach * reach && c->IsEnabled() && c->GetObject().IsActiveInHierarchy())
            out.push_back(c);
    };
    const double cell = cellSize_;
    const int32_t x0 = CellIndex(cx - r, cell), x1 = CellIndex(cx + r, cell);
    const int32_t y0 = CellIndex(cy - r, cell), y1 = CellIndex(cy + r, cell);
    const int64_t count = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    if (count > static_cast<int64_t>(colliders_.size())) {
        for (CircleCollider* c : colliders_) test(c);  // a query wider than the level
    } else {
        for (int32_t x = x0; x <= x1; ++x) {
            for (int32_t y = y0; y <= y1; ++y) {
                auto it = cells_.find(CellKey(x, y));
                if (it == cells_.end()) continue;
                for (CircleCollider* c : it->second) test(c);
            }
        }
    }
    for (CircleCollider* c : large_) test(c);
    std::sort(out.begin(), out.end(), [](const CircleCollider* a, const CircleCollider* b) {
        const uint64_t sa = a->GetObject().GetSerial(), sb = b->GetObject().GetSerial();
        return sa != sb ? sa < sb : a->order_ < b->order_;
    });
    return out;
}

}  // namespace hb
