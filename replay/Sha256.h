#pragma once
// Sha256: the SHA-256 digest (FIPS 180-4), for the content version a run record names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hb {

class Sha256 {
public:
    Sha256();
    void Add(std::string_view bytes);
    /// The digest of everything added; the object is spent afterwards.
    std::array<uint8_t, 32> Finish();
    /// The digest as 64 lowercase hexadecimal digits.
    std::string FinishHex();

    static std::string HexOf(std::string_view bytes);

private:
    void Block(const uint8_t* block);

    std::array<uint32_t, 8> state_;
    std::array<uint8_t, 64> pending_{};
    size_t pendingSize_ = 0;
    uint64_t totalBytes_ = 0;
};

}  // namespace hb
