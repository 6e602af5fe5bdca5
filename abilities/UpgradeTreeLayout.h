#pragma once
// UpgradeTreeLayout: where each card of the upgrade tree goes, worked out from the
// upgrades themselves (who opens whom), so a new upgrade in the content finds its place
// without anyone drawing the screen again.
//
// Columns are steps along the tree: an upgrade stands one column right of the upgrade
// that opens it. Within a column, an upgrade's first unlock continues its parent's row
// and the others go to free rows below it; roots (upgrades nobody opens) start at the
// first free row of the first column, in list order, those that open nothing last.

#include <vector>

namespace hb {

struct AbilitySO;

struct UpgradeTreeSlot {
    AbilitySO* ability = nullptr;
    int column = 0;
    int row = 0;
};

struct UpgradeTreeLayout {
    std::vector<UpgradeTreeSlot> slots;  ///< one per upgrade of the list, in list order
    int columns = 0;
    int rows = 0;

    /// Lays out every non-null upgrade of `abilities`; links to upgrades outside the list
    /// are ignored, and a cycle never places an upgrade twice.
    static UpgradeTreeLayout From(const std::vector<AbilitySO*>& abilities);
    /// The slot of `ability`, or nullptr.
    const UpgradeTreeSlot* Find(const AbilitySO* ability) const;
};

}  // namespace hb
