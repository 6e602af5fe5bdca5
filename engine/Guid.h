#pragma once
// 16-byte identifiers in the standard hyphenated text form (8-4-4-4-12, lower case).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

struct Guid {
    std::array<uint8_t, 16> bytes{};  ///< all zero: the empty id

    /// A random version-4 id (from GeneralRandom, so --seed runs reproduce it).
    static Guid New();
    static std::optional<Guid> Parse(std::string_view text);
    std::string ToString() const;
    bool IsEmpty() const;
    friend bool operator==(const Guid&, const Guid&) = default;
};

}  // namespace hb
