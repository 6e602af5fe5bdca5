#pragma once
// NodeCounts: how many typed nodes of each kind and level a level asks for. Declared once
// and shared by every record that carries them (the story level, the survival blueprint,
// the server's corporate level) and by the level generator, which counts them down as it
// places the nodes. A record carries them as a base, so the fields keep their names and
// every file and reply keeps its bytes: list HB_NODE_COUNT_FIELDS in the record's
// HB_JSON_RECORD where the counts have always been written.
//
// What each count means in a record (the generator sums some of them per mode):
//   security*       guards of level 1, 2, 3
//   spider, vampire guards that become spiders (any level) and vampires (level 1 only)
//   vulnerability*  vulnerabilities of level 1, 2, 3
//   resource*       resource nodes of level 1, 2, 3

namespace hb {

struct NodeCounts {
    int securityNodesCount = 0;
    int securityNodesL2Count = 0;
    int securityNodesL3Count = 0;
    int spiderNodesCount = 0;
    int vampireNodesCount = 0;
    int vulnerabilityNodesCount = 0;
    int vulnerabilityNodesL2Count = 0;
    int vulnerabilityNodesL3Count = 0;
    int resourceNodesCount = 0;
    int resourceNodesL2Count = 0;
    int resourceNodesL3Count = 0;

    friend constexpr bool operator==(const NodeCounts&, const NodeCounts&) = default;
};

}  // namespace hb

/// The count fields in declaration order, for a record's HB_JSON_RECORD list.
#define HB_NODE_COUNT_FIELDS                                                                               \
    securityNodesCount, securityNodesL2Count, securityNodesL3Count, spiderNodesCount, vampireNodesCount,   \
        vulnerabilityNodesCount, vulnerabilityNodesL2Count, vulnerabilityNodesL3Count, resourceNodesCount, \
        resourceNodesL2Count, resourceNodesL3Count
