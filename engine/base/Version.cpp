/*
 * Hands out the HB_VERSION text fixed at compile time; without it, compilation stops.
 */
#include "engine/base/Version.h"

#ifndef HB_VERSION
#error "HB_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace hb {

std::string_view Version() {
    return HB_VERSION;
}

}  // namespace hb
