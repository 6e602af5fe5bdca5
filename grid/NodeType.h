#pragma once
// What a maze cell becomes. Stored as its integer.

#include <cstdint>
#include <optional>
#include <string_view>

namespace hb {

enum class NodeType : int32_t {
    Core = 0,      ///< hacking it wins the level
    Empty = 1,     ///< no reward, no danger
    Security = 2,  ///< a defence node (spider and vampire nodes included)
    Vuln = 3,      ///< heals the virus when hacked
    Resource = 4,  ///< yields crypto-currency when hacked
    Start = 5,     ///< where the virus enters the network
    Evidence = 6,  ///< survival mode: yields evidence
};

/// The enumerator's name ("Core", "Empty", ...); empty for a value outside the enumeration.
constexpr std::string_view NodeTypeName(NodeType type) {
    switch (type) {
        case NodeType::Core:
            return "Core";
        case NodeType::Empty:
            return "Empty";
        case NodeType::Security:
            return "Security";
        case NodeType::Vuln:
            return "Vuln";
        case NodeType::Resource:
            return "Resource";
        case NodeType::Start:
            return "Start";
        case NodeType::Evidence:
            return "Evidence";
    }
    return {};
}

}  // namespace hb
