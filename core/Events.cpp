/*
 * Formats the id into a stack buffer, then joins it to the family's prefix.
 */
#include "core/Events.h"

#include <charconv>

namespace hb::events {

std::string EventNameWithId(EventFamily family, int abilityId) {
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), abilityId);
    (void)ec;  // an int always fits in 16 characters
    std::string name;
    name.reserve(family.prefix.size() + static_cast<std::size_t>(end - digits));
    // `to_chars` writes no terminator, so `end` bounds the digits: -7 appends two characters.
    name.append(family.prefix).append(digits, end);
    return name;
}

}  // namespace hb::events
