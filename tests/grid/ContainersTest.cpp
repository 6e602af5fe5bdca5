// The generator's fast containers against plain lists doing the same operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "grid/OrderedHexSet.h"
#include "grid/RankedSlots.h"
#include "grid/WallList.h"

namespace hb {
namespace {

// Cells mostly inside a 6 x 5 box, some outside it (the hash fallback).
Hex RandomCell(std::mt19937& rng) {
    // The draws cover 12 x 11 = 132 cells, so thousands of rounds keep returning to the same ones.
    // That is what brings up duplicates, repeated additions and removals of cells that were taken
    // out before.
    std::uniform_int_distribution<int> q(-3, 8), r(-3, 7);
    return Hex{q(rng), r(rng)};
}

// Append hands out rising slot numbers, so the plain list stays sorted and its k-th entry is the
// k-th live slot. About two rounds in three append, which leaves several thousand live slots with
// gaps between them.
TEST(RankedSlots, FindsTheKthLiveSlotAcrossWords) {
    std::mt19937 rng(7);
    RankedSlots slots;
    std::vector<int32_t> live;  // the plain answer
    for (int round = 0; round < 20000; ++round) {
        if (live.empty() || rng() % 3 != 0) {
            live.push_back(slots.Append());
        } else {
            // The rank counts from 0 and must be looked up before the kill, which shifts the rank
            // of every later slot down by one.
            const size_t k = rng() % live.size();
            ASSERT_EQ(slots.FindLive(static_cast<int32_t>(k)), live[k]);
            slots.Kill(live[k]);
            live.erase(live.begin() + static_cast<long>(k));
        }
        ASSERT_EQ(slots.LiveCount(), static_cast<int32_t>(live.size()));
    }
    for (size_t k = 0; k < live.size(); ++k) ASSERT_EQ(slots.FindLive(static_cast<int32_t>(k)), live[k]);
    // Clearing must also restart the numbering: the next slot is 0 again, and it is live although
    // an earlier slot 0 may have been killed.
    slots.Clear();
    EXPECT_EQ(slots.LiveCount(), 0);
    EXPECT_EQ(slots.Append(), 0);
    EXPECT_EQ(slots.FindLive(0), 0);
}

TEST(WallList, BehavesLikeAListWithDuplicates) {
    // Phases that let the list grow, then shrink (its removed elements get compacted away).
    for (const int addPercent : {50, 70, 30, 50}) {
        std::mt19937 rng(11 + addPercent);
        WallList walls;
        std::vector<Hex> plain;
        for (int round = 0; round < 6000; ++round) {
            const Hex h = RandomCell(rng);
            // With 70, about 70% of the first 3000 rounds add and only 30% of the rest do. With 30
            // the list stays short at first, so many removals find nothing.
            if (static_cast<int>(rng() % 100) < (round < 3000 ? addPercent : 100 - addPercent)) {
                walls.push_back(h);
                plain.push_back(h);
            } else {
                // The first of several equal cells has to go: removing a from a, b, a leaves b, a.
                // Removing the last one would give the same size and counts but another order.
                auto it = std::find(plain.begin(), plain.end(), h);
                ASSERT_EQ(walls.RemoveFirst(h), it != plain.end());
                if (it != plain.end()) plain.erase(it);
            }
            ASSERT_EQ(walls.size(), static_cast<int>(plain.size()));
            ASSERT_EQ(walls.CountOf(h), std::count(plain.begin(), plain.end(), h));
            if (!plain.empty()) {
                const size_t k = rng() % plain.size();
                ASSERT_EQ(walls[static_cast<int>(k)], plain[k]);
            }
        }
        EXPECT_EQ(walls.ToVector(), plain);
        walls.clear();
        EXPECT_TRUE(walls.empty());
        EXPECT_FALSE(walls.RemoveFirst(plain.empty() ? Hex{} : plain.front()));
    }
}

TEST(OrderedHexSet, EnumeratesInInsertionOrderThroughRemovals) {
    for (const bool boxed : {true, false}) {
        std::mt19937 rng(5);
        OrderedHexSet set = boxed ? OrderedHexSet(HexBox{0, 0, 6, 5}) : OrderedHexSet();
        std::vector<Hex> plain;
        for (int round = 0; round < 5000; ++round) {
            const Hex h = RandomCell(rng);
            const bool member = std::find(plain.begin(), plain.end(), h) != plain.end();
            ASSERT_EQ(set.Contains(h), member);
            if (rng() % 3 != 0) {
                ASSERT_EQ(set.Add(h), !member);
                // A cell that is already a member keeps its place, while one that was removed and
                // comes back goes to the end.
                if (!member) plain.push_back(h);
            } else {
                ASSERT_EQ(set.Remove(h), member);
                if (member) plain.erase(std::find(plain.begin(), plain.end(), h));
            }
            ASSERT_EQ(set.Count(), static_cast<int>(plain.size()));
            if (round % 7 == 0) {
                ASSERT_EQ(set.ToVector(), plain);
            }
            if (!plain.empty() && round % 5 == 0) {
                const size_t k = rng() % plain.size();
                ASSERT_EQ(set.At(static_cast<int>(k)), plain[k]);
            }
        }
        // A copy keeps the order; its additions follow, and the source does not change.
        OrderedHexSet copy = set;
        // This cell lies outside the range of RandomCell, so it is certainly new to the set.
        copy.Add(Hex{100, 100});
        plain.push_back(Hex{100, 100});
        EXPECT_EQ(copy.ToVector(), plain);
        EXPECT_FALSE(set.Contains(Hex{100, 100}));
        set.Clear();
        EXPECT_TRUE(set.Empty());
        EXPECT_FALSE(set.Contains(plain.front()));
    }
}

TEST(OrderedHexSet, OrderKeysFollowEnumeration) {
    OrderedHexSet set(HexBox{0, 0, 3, 3});
    // (-1, 5) lies outside the box and the other cells inside it, so the keys must be comparable
    // across both kinds of storage. A removed cell reads -1.
    for (Hex h : {Hex{2, 2}, Hex{0, 0}, Hex{-1, 5}, Hex{1, 0}}) set.Add(h);
    set.Remove(Hex{0, 0});
    EXPECT_LT(set.OrderKey({2, 2}), set.OrderKey({-1, 5}));
    EXPECT_LT(set.OrderKey({-1, 5}), set.OrderKey({1, 0}));
    EXPECT_EQ(set.OrderKey({0, 0}), -1);
}

}  // namespace
}  // namespace hb
