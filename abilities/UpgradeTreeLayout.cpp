/*
 * Gives upgrades grid positions by walking their unlock links depth first. From collects the
 * upgrades that others open, sends the remaining ones to the Placer as roots, then sweeps up
 * whatever no root reached, and finally reads the slots back in list order. The Placer's record of
 * placed upgrades is shared by all these passes, so the first path to reach an upgrade fixes its
 * position.
 */
#include "abilities/UpgradeTreeLayout.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "persistence/AbilitySO.h"

namespace hb {

namespace {

class Placer {
public:
    explicit Placer(const std::vector<AbilitySO*>& abilities) {
        for (AbilitySO* a : abilities)
            if (a != nullptr) inList_.insert(a);
    }

    // Takes the preferred row or the next free one below it, then places the unlocks one column to
    // the right. A parent at row 0 opening A, B and C puts A in row 0, B in row 1, and C, which
    // also asks for row 1, in row 2.
    void Place(AbilitySO* ability, int column, int preferredRow) {
        if (placed_.count(ability) != 0) return;
        std::set<int>& taken = used_[column];
        int row = preferredRow;
        while (taken.count(row) != 0) ++row;
        taken.insert(row);
        // Recorded before the recursion, so a link leading back to this upgrade finds it placed
        // and the walk ends.
        placed_[ability] = UpgradeTreeSlot{ability, column, row};
        bool first = true;
        for (AbilitySO* next : ability->abilitiesToUnlock) {
            if (next == nullptr || next == ability || inList_.count(next) == 0) continue;
            if (placed_.count(next) != 0) continue;
            Place(next, column + 1, first ? row : row + 1);
            first = false;
        }
    }

    bool IsPlaced(const AbilitySO* a) const { return placed_.count(a) != 0; }
    const UpgradeTreeSlot& SlotOf(const AbilitySO* a) const { return placed_.at(a); }

private:
    std::unordered_set<const AbilitySO*> inList_;
    std::unordered_map<const AbilitySO*, UpgradeTreeSlot> placed_;
    std::map<int, std::set<int>> used_;  // column -> rows taken
};

}  // namespace

UpgradeTreeLayout UpgradeTreeLayout::From(const std::vector<AbilitySO*>& abilities) {
    std::unordered_set<const AbilitySO*> opened;
    for (const AbilitySO* a : abilities) {
        if (a == nullptr) continue;
        // A link to itself is not counted, or an upgrade opened by nobody else would stop being a
        // root.
        for (const AbilitySO* next : a->abilitiesToUnlock)
            if (next != nullptr && next != a) opened.insert(next);
    }
    Placer placer(abilities);
    // Roots that open something first, so that their trees start at the top; lone roots
    // (the upgrades owned from the start) fill the first column below them.
    auto opensSomething = [&](const AbilitySO* a) {
        for (const AbilitySO* next : a->abilitiesToUnlock)
            if (next != nullptr && next != a) return true;
        return false;
    };
    // Given a lone upgrade L followed by T, which opens A, the first pass puts T at row 0 and the
    // second puts L at row 1, although L comes first in the list.
    for (bool trees : {true, false})
        for (AbilitySO* a : abilities)
            if (a != nullptr && opened.count(a) == 0 && opensSomething(a) == trees) placer.Place(a, 0, 0);
    // Upgrades reachable only through a cycle: the first of them starts its own root.
    for (AbilitySO* a : abilities)
        if (a != nullptr && !placer.IsPlaced(a)) placer.Place(a, 0, 0);

    UpgradeTreeLayout layout;
    for (const AbilitySO* a : abilities) {
        if (a == nullptr) continue;
        // The lookup throws for an unplaced upgrade; the two loops above have placed every
        // non-null one.
        const UpgradeTreeSlot& slot = placer.SlotOf(a);
        layout.slots.push_back(slot);
        // Columns and rows count from zero, so a slot in column 2 means three columns. An empty
        // list leaves both at 0.
        layout.columns = std::max(layout.columns, slot.column + 1);
        layout.rows = std::max(layout.rows, slot.row + 1);
    }
    return layout;
}

const UpgradeTreeSlot* UpgradeTreeLayout::Find(const AbilitySO* ability) const {
    for (const UpgradeTreeSlot& s : slots)
        if (s.ability == ability) return &s;
    return nullptr;
}

}  // namespace hb
