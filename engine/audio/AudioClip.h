#pragma once
// AudioClip: a sound by name (the name of a sound recipe in assets/) and its length.
// Content and templates refer to clips by name; the back end finds the samples.

#include <string>

namespace hb {

struct AudioClip {
    std::string name;       ///< empty: no clip
    float duration = 0.0f;  ///< seconds at pitch 1

    bool IsSet() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace hb
