/*
 * Swaps a link's ends and prints them; swapping keeps Equals true.
 */
#include "grid/Connector.h"

#include <utility>

namespace hb {

void Connector::reverse() {
    std::swap(first, second);
}

std::string Connector::ToString() const {
    return first.ToString() + "-" + second.ToString();
}

}  // namespace hb
