/*
 * Turns a NodeSound choice into one call on the sound manager, after telling a single process-wide
 * observer, which therefore hears of a choice even when there is no manager to play it.
 */
#include "play/NodeSounds.h"

#include <utility>

#include "shell/SoundManager.h"

namespace hb {

namespace {

// A function-local static is built on first use, so SetObserver and Play work whatever order the
// program's static objects are initialised in.
NodeSounds::Observer& TheObserver() {
    static NodeSounds::Observer observer;
    return observer;
}

}  // namespace

void NodeSounds::SetObserver(Observer observer) {
    TheObserver() = std::move(observer);
}

void NodeSounds::Play(NodeSound sound) {
    // Calling an empty std::function throws, so the observer is tested first; passing an empty one
    // to SetObserver is how watching is switched off.
    if (TheObserver()) TheObserver()(sound);
    SoundManager* manager = SoundManager::instance.Get();
    if (!manager) return;
    switch (sound) {
        case NodeSound::Mistake:
            manager->PlayMistake();
            break;
        case NodeSound::SecurityNodeAppear:
            manager->PlaySecurityNodeAppear();
            break;
        case NodeSound::SecurityNodeHacked:
            manager->PlaySecurityNodeHacked();
            break;
        case NodeSound::SecurityAlarm:
            manager->PlaySecurityAlarm();
            break;
        case NodeSound::ReceiveMoney:
            manager->PlayReceiveMoney();
            break;
        case NodeSound::ReceiveVirusHP:
            manager->PlayReceiveVirusHP();
            break;
        case NodeSound::ReceiveDamage:
            manager->ReceiveDamage();
            break;
        case NodeSound::NullifierUse:
            manager->PlayNullifierUse();
            break;
        case NodeSound::NodeConnection:
            manager->PlayNodeConnection();
            break;
    }
}

}  // namespace hb
