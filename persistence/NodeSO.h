#pragma once

namespace hb {

/// The parameters of a node kind; every node template carries one. Node kinds are
/// authored by a string key ("empty", "core", "security_l1", ...) in the content.
struct NodeSO {
    bool hiddenDanger = false;  ///< a security node
    bool hiddenHealth = false;  ///< a vulnerability node
    bool isCore = false;
    bool isResource = false;
    bool isSpider = false;
    bool isVampire = false;
    int nodeHealth = 0;
    int damageOnHackStep = 0;  ///< 0 or less: none
    int healthBonusOnHack = 0;
    int cryptoCurrencyValue = 0;
    int evidenceValue = 0;  ///< survival mode only
};

}  // namespace hb
