#pragma once
// State: where a node stands for the virus. Stored as a 32-bit int.

#include <cstdint>
#include <string_view>

namespace hb {

enum class State : int32_t {
    disconnected = 0,  ///< not reachable yet (every node starts here but the start node)
    available = 1,     ///< next to a connected node: a tap connects
    connected = 2,     ///< the virus is in the node: a tap hacks, if there is anything to hack
    hacked = 3,        ///< done; final
    unavailable = 4,   ///< shut off by a neighbouring security node or by the alert
};

/// The enumerator's name ("disconnected", ...); empty for a value outside the enumeration.
constexpr std::string_view StateName(State state) {
    switch (state) {
        case State::disconnected:
            return "disconnected";
        case State::available:
            return "available";
        case State::connected:
            return "connected";
        case State::hacked:
            return "hacked";
        case State::unavailable:
            return "unavailable";
    }
    return {};
}

}  // namespace hb
