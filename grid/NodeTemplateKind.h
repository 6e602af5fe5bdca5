#pragma once
// Which of the generator's node templates a cell is created from; each value names the
// template (its spelling is the name the log and the tools use).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hb {

enum class NodeTemplateKind : int32_t {
    emptyNodePrefab,
    startNodePrefab,
    coreNodePrefab,
    coreNodePrefabL2,
    coreNodePrefabL3,
    unbeatableCoreNodePrefab,
    securityPrefab,
    securityPrefabL2,
    securityPrefabL3,
    spiderNodePrefab,
    vampireNodePrefab,
    vulnerabilityPrefab,
    vulnerabilityPrefabL2,
    vulnerabilityPrefabL3,
    resourcesPrefab,
    resourcesPrefabL2,
    resourcesPrefabL3,
    evidencePrefab,
};

/// Number of NodeTemplateKind values (the generator keeps its templates in an array of this size).
inline constexpr std::size_t kNodeTemplateKindCount =
    static_cast<std::size_t>(NodeTemplateKind::evidencePrefab) + 1;

/// The template's name ("emptyNodePrefab", ...).
std::string_view NodeTemplateKindName(NodeTemplateKind kind);

/// The node kind of content/nodes.json a template is built from ("empty", "security_l2", ...).
std::string_view NodeContentKind(NodeTemplateKind kind);

/// What the core's template depends on: the current story level (read in both game
/// modes) and whether the scene has an unbeatable core template.
struct CoreTemplateChoice {
    bool isAlwaysVictory = false;
    int actId = 1;
    bool hasUnbeatableCoreTemplate = false;
};

}  // namespace hb
