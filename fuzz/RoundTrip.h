#pragma once
// Shared by the record-reader fuzzers: a record read from any bytes must write back to text
// that reads as the same record (the reader never crashes, and loses nothing it accepted).

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Json.h"

namespace hb::fuzz {

/// Aborts (a finding) when a record `T::CreateFromJSON` accepted does not survive write-and-read.
template <class T>
void RoundTrip(std::string_view text) {
    std::optional<T> record = T::CreateFromJSON(text);
    if (!record) return;
    const std::string written = ToJsonText(*record);
    std::optional<T> again = T::CreateFromJSON(written);
    if (!again || ToJsonText(*again) != written) std::abort();
}

}  // namespace hb::fuzz
