#pragma once
// The listeners of a node's news, on the node object beside its ConnectionController:
// NodeSoundListener picks the effect sound, FirstEncounterListener raises the
// first-encounter events that open the story's dialogs. The node templates add both.

#include "engine/Component.h"
#include "play/ConnectionController.h"

namespace hb {

/// The node's sounds: connecting, each hack step that strikes back, the fall, a refused
/// tap and the blind nullifier.
class NodeSoundListener : public Component, public NodeListener {
public:
    void Awake() override;
    void OnNodeNews(const ConnectionController& node, NodeNews news) override;
};

/// After every connect, the first-encounter events of the kinds the player has not met
/// yet, in a fixed order (security, vulnerability, core, resource, empty, spider, vampire).
/// The dialogs that listen mark a kind as met.
class FirstEncounterListener : public Component, public NodeListener {
public:
    void Awake() override;
    void OnNodeNews(const ConnectionController& node, NodeNews news) override;
};

}  // namespace hb
