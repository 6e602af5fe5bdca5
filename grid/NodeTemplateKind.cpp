/*
 * Maps each node template to the kind string its node is built from, with level or story act as a
 * suffix: securityPrefabL2 gives security_l2, while coreNodePrefabL2 gives core_act2. The views
 * point at string literals, so a caller may keep them. A new enumerator needs a case here and in
 * NodeTemplateKindName, which is defined in NodeTypePlacer.cpp.
 */
#include "grid/NodeTemplateKind.h"

namespace hb {

std::string_view NodeContentKind(NodeTemplateKind kind) {
    switch (kind) {
        case NodeTemplateKind::emptyNodePrefab:
            return "empty";
        case NodeTemplateKind::startNodePrefab:
            return "start";
        case NodeTemplateKind::coreNodePrefab:
            return "core";
        case NodeTemplateKind::coreNodePrefabL2:
            return "core_act2";
        case NodeTemplateKind::coreNodePrefabL3:
            return "core_act3";
        case NodeTemplateKind::unbeatableCoreNodePrefab:
            return "core_unbeatable";
        case NodeTemplateKind::securityPrefab:
            return "security_l1";
        case NodeTemplateKind::securityPrefabL2:
            return "security_l2";
        case NodeTemplateKind::securityPrefabL3:
            return "security_l3";
        case NodeTemplateKind::spiderNodePrefab:
            return "spider";
        case NodeTemplateKind::vampireNodePrefab:
            return "vampire";
        case NodeTemplateKind::vulnerabilityPrefab:
            return "vuln_l1";
        case NodeTemplateKind::vulnerabilityPrefabL2:
            return "vuln_l2";
        case NodeTemplateKind::vulnerabilityPrefabL3:
            return "vuln_l3";
        case NodeTemplateKind::resourcesPrefab:
            return "resource_l1";
        case NodeTemplateKind::resourcesPrefabL2:
            return "resource_l2";
        case NodeTemplateKind::resourcesPrefabL3:
            return "resource_l3";
        case NodeTemplateKind::evidencePrefab:
            return "evidence";
    }
    // Only a value outside the enumeration gets here; it is treated as an empty cell, whereas
    // NodeTemplateKindName answers it with an empty view.
    return "empty";
}

}  // namespace hb
