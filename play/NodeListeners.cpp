/*
 * Turns the news of a node into sounds and first-encounter events. Both listeners sign up in Awake
 * with the ConnectionController on their own object, and from then on act only when it calls
 * OnNodeNews. They share no state: the sound listener works from the node's flags and hack state,
 * and the encounter listener also asks GameManager what has already been shown.
 */
#include "play/NodeListeners.h"

#include <string_view>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "engine/Object.h"
#include "engine/base/Log.h"
#include "play/NodeSounds.h"

namespace hb {

namespace {

void Register(Component& self, NodeListener& listener) {
    // Without a controller the error is logged and the listener simply never hears any news.
    if (ConnectionController* node = self.GetObject().GetComponent<ConnectionController>())
        node->AddListener(listener);
    else
        Log::Error("A node listener on '" + self.GetObject().GetName() + "' has no ConnectionController");
}

// Two independent choices: what the node's kind says about its fall (or, for a security
// node, its appearance), then the click of an opening connection.
void PlayConnectOrFallSound(const ConnectionController& node) {
    // Reached and Hacked both lead here, and this flag tells them apart. A stash just reached
    // plays only the click at the end; once hacked it plays ReceiveMoney and no click.
    const bool hacked = node.isHacked();
    const NodeKindFlags& kind = node.Kind();
    // The first matching flag decides, so security comes before vulnerability and resource. A core
    // or plain node matches none of them and falls without a sound from here.
    if (kind.security) {
        NodeSounds::Play(hacked ? NodeSound::SecurityNodeHacked : NodeSound::SecurityNodeAppear);
    } else if (kind.vulnerability) {
        if (hacked) NodeSounds::Play(NodeSound::ReceiveVirusHP);
    } else if (kind.resource) {
        if (hacked) NodeSounds::Play(NodeSound::ReceiveMoney);
    }
    // Security nodes announce themselves with their own sound and the core connects in
    // silence; every other node opens with a click.
    if (!hacked && (kind.resource || kind.vulnerability || (!kind.security && !kind.core)))
        NodeSounds::Play(NodeSound::NodeConnection);
}

}  // namespace

void NodeSoundListener::Awake() {
    Register(*this, *this);
}

void NodeSoundListener::OnNodeNews(const ConnectionController& node, NodeNews news) {
    switch (news) {
        case NodeNews::Reached:
        case NodeNews::Hacked:
            PlayConnectOrFallSound(node);
            return;
        case NodeNews::HackStepStarted:
            // A step that deals no damage stays silent.
            if (node.DamageOnHackStep() > 0) NodeSounds::Play(NodeSound::ReceiveDamage);
            return;
        case NodeNews::TapRefused:
            NodeSounds::Play(NodeSound::Mistake);
            return;
        case NodeNews::NullifierUsed:
            NodeSounds::Play(NodeSound::NullifierUse);
            return;
        // No sound for this one; FirstEncounterListener is the one that acts on it.
        case NodeNews::Connected:
            return;
    }
}

void FirstEncounterListener::Awake() {
    Register(*this, *this);
}

void FirstEncounterListener::OnNodeNews(const ConnectionController& node, NodeNews news) {
    if (news != NodeNews::Connected) return;
    const GameManager* game = GameManager::instance.Get();
    // Without a GameManager there is no record of what was shown, so no event is raised.
    if (game == nullptr) return;
    using prefs::FirstAppearance;
    // This only reads the record and does not mark the kind as met, so the event comes again on
    // later connects until a listener marks it. One connect can raise several: an unmet spider
    // guard gives security, empty and spider, in that order.
    auto raiseOnce = [game](bool condition, FirstAppearance kind, std::string_view event) {
        if (condition && !game->GetNodeShown(kind)) EventManager::TriggerEvent(event);
    };
    const NodeKindFlags& kind = node.Kind();
    raiseOnce(kind.security, FirstAppearance::Security, events::kFirstSecurityNode);
    raiseOnce(kind.vulnerability, FirstAppearance::Vulnerability, events::kFirstVulnarabilityNode);
    raiseOnce(kind.core, FirstAppearance::Core, events::kFirstCoreNode);
    raiseOnce(kind.resource, FirstAppearance::Resource, events::kFirstResourceNode);
    // The condition holds for any kind of node, so this event does not wait for a plain one.
    raiseOnce(true, FirstAppearance::Empty, events::kFirstEmptyNode);
    // The spider and vampire flags count only together with security; alone they raise nothing.
    raiseOnce(kind.security && kind.spider, FirstAppearance::Spider, events::kFirstSpiderNode);
    raiseOnce(kind.security && kind.vampire, FirstAppearance::Vampire, events::kFirstVampireNode);
}

}  // namespace hb
