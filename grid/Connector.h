#pragma once
// Connector: a link between two adjacent cells. Equality ignores which end is which.

#include <string>

#include "grid/Hex.h"

namespace hb {

struct Connector {
    Hex first;
    Hex second;
    bool wasRotated = false;  ///< set by the connector display when it turns the link by half a turn

    Connector() = default;
    Connector(Hex f, Hex s) : first(f), second(s) {}

    /// Same two cells, in either order; wasRotated takes no part.
    bool Equals(const Connector& other) const {
        return (first == other.first && second == other.second) ||
               (first == other.second && second == other.first);
    }
    friend bool operator==(const Connector& a, const Connector& b) { return a.Equals(b); }
    /// Swaps the ends; wasRotated stays.
    void reverse();
    /// "(q;r)-(q;r)", first end first.
    std::string ToString() const;
};

}  // namespace hb
