#pragma once
// NodeSounds: the effect sounds node play chooses (which one, and when, is decided by
// the callers: the node's NodeSoundListener and the alert). Each plays through the sound
// manager's effect operation of the same name; nothing plays without a sound manager.

#include <functional>

namespace hb {

enum class NodeSound {
    Mistake,             ///< a tap on a node that can be neither connected nor hacked
    SecurityNodeAppear,  ///< a security node connected
    SecurityNodeHacked,
    SecurityAlarm,   ///< the alert starts
    ReceiveMoney,    ///< a resource node hacked
    ReceiveVirusHP,  ///< a vulnerability node hacked
    ReceiveDamage,   ///< a hack step on a damaging node
    NullifierUse,
    NodeConnection,  ///< a plain, resource or vulnerability node connected
};

class NodeSounds {
public:
    using Observer = std::function<void(NodeSound)>;

    /// Plays the effect through the sound manager, and tells the observer.
    static void Play(NodeSound sound);
    /// One observer of every choice, in the order made (tests and the level bot watch
    /// what node play asked for, whichever sound manager plays it). Empty: none.
    static void SetObserver(Observer observer);
};

}  // namespace hb
