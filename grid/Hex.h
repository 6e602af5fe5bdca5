#pragma once
// Hex: a cell of the pointy-top hexagonal grid in axial coordinates. q grows to the
// right along x, r grows up and to the right at 60 degrees. Plane positions have y up;
// a world position is the plane position with z = 0.
//
// The plane constants are single-precision floats and the conversion back from the
// plane rounds q and r independently, halves to even: node positions are turned back
// into cells this way, so the exact float arithmetic is part of the game's behaviour.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

#include "engine/Math.h"
#include "grid/NodeType.h"

namespace hb {

/// A fixed table of offsets walked from one hex, produced lazily and restartable.
template <size_t N>
class HexOffsetRange;

struct Hex {
    using NodeType = ::hb::NodeType;

    int32_t q = 0;
    int32_t r = 0;

    constexpr Hex() = default;
    constexpr Hex(int32_t q_, int32_t r_) : q(q_), r(r_) {}
    /// Rounds each value to the nearest integer on its own, halves to the even neighbour.
    Hex(float q_, float r_);

    // Shared constants (computed in single precision, in this order).
    static constexpr float RADIUS = 2.5f;
    static constexpr float WIDTH = RADIUS * 1.7320508f;
    static constexpr float HEIGHT = RADIUS * 2.0f;
    static constexpr Vec2 Q_BASIS{1.7320508f * RADIUS, 0.0f * RADIUS};
    static constexpr Vec2 R_BASIS{0.8660254f * RADIUS, 1.5f * RADIUS};
    /// The six neighbours, in the order every neighbour scan of the game uses.
    static const std::array<Hex, 6> AXIAL_DIRECTIONS;
    /// The ring at distance 2, in a fixed order.
    static const std::array<Hex, 12> TWO_STEP_NEIGHBORS;
    static const Hex zero;

    static Hex FromPlanar(Vec2 planar);
    /// z is ignored.
    static Hex FromWorld(Vec3 world);
    Vec2 ToPlanar() const;
    Vec3 ToWorld() const;

    friend constexpr Hex operator+(Hex a, Hex b) { return {a.q + b.q, a.r + b.r}; }
    friend constexpr Hex operator-(Hex a, Hex b) { return {a.q - b.q, a.r - b.r}; }
    friend constexpr Hex operator-(Hex a) { return {-a.q, -a.r}; }
    friend constexpr bool operator==(Hex a, Hex b) = default;

    /// In place: each component becomes its sign (1, -1 or 0).
    void makeSimple();
    /// This hex plus each of AXIAL_DIRECTIONS, in index order.
    HexOffsetRange<6> Neighbours() const;
    /// This hex plus each of TWO_STEP_NEIGHBORS, in table order.
    HexOffsetRange<12> NeighboursTwoSteps() const;
    int DistanceTo(Hex to) const;
    bool Equals(Hex other) const { return *this == other; }
    /// q + r * 1000000 with 32-bit wrap-around.
    int32_t GetHashCode() const {
        return static_cast<int32_t>(static_cast<uint32_t>(q) + static_cast<uint32_t>(r) * 1000000u);
    }
    /// "(q;r)", no spaces.
    std::string ToString() const;
};

inline constexpr std::array<Hex, 6> Hex::AXIAL_DIRECTIONS{Hex{1, 0},  Hex{0, 1},  Hex{-1, 1},
                                                          Hex{-1, 0}, Hex{0, -1}, Hex{1, -1}};
inline constexpr std::array<Hex, 12> Hex::TWO_STEP_NEIGHBORS{Hex{2, 0},  Hex{2, -1},  Hex{2, -2}, Hex{1, -2},
                                                             Hex{0, -2}, Hex{-1, -1}, Hex{-2, 0}, Hex{-2, 1},
                                                             Hex{-2, 2}, Hex{-1, 2},  Hex{0, 2},  Hex{1, 1}};
inline constexpr Hex Hex::zero{0, 0};

template <size_t N>
class HexOffsetRange {
public:
    constexpr HexOffsetRange(Hex origin, const std::array<Hex, N>& offsets)
        : origin_(origin), offsets_(&offsets) {}

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Hex;
        using difference_type = std::ptrdiff_t;
        using pointer = const Hex*;
        using reference = Hex;
        constexpr iterator() = default;
        constexpr iterator(Hex origin, const Hex* at) : origin_(origin), at_(at) {}
        constexpr Hex operator*() const { return origin_ + *at_; }
        constexpr iterator& operator++() {
            ++at_;
            return *this;
        }
        constexpr iterator operator++(int) {
            iterator old = *this;
            ++at_;
            return old;
        }
        friend constexpr bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        Hex origin_;
        const Hex* at_ = nullptr;
    };

    constexpr iterator begin() const { return {origin_, offsets_->data()}; }
    constexpr iterator end() const { return {origin_, offsets_->data() + N}; }
    static constexpr size_t size() { return N; }

private:
    Hex origin_;
    const std::array<Hex, N>* offsets_;
};

inline HexOffsetRange<6> Hex::Neighbours() const {
    return {*this, AXIAL_DIRECTIONS};
}
inline HexOffsetRange<12> Hex::NeighboursTwoSteps() const {
    return {*this, TWO_STEP_NEIGHBORS};
}

}  // namespace hb

template <>
struct std::hash<hb::Hex> {
    size_t operator()(hb::Hex h) const noexcept {
        return static_cast<size_t>(static_cast<uint32_t>(h.GetHashCode()));
    }
};
