#include "play/NodeSounds.h"

#include <utility>

#include "shell/SoundManager.h"

namespace hb {

namespace {

NodeSounds::Observer& TheObserver() {
    static NodeSounds::Observer observer;
    return observer;
}

}  // namespace

std::string_view NodeSoundOperation(NodeSound sound) {
    switch (sound) {
        case NodeSound::Mistake:
            return "PlayMistake";
        case NodeSound::SecurityNodeAppear:
            return "PlaySecurityNodeAppear";
        case NodeSound::SecurityNodeHacked:
            return "PlaySecurityNodeHacked";
        case NodeSound::SecurityAlarm:
            return "PlaySecurityAlarm";
        case NodeSound::ReceiveMoney:
            return "PlayReceiveMoney";
        case NodeSound::ReceiveVirusHP:
            return "PlayReceiveVirusHP";
        case NodeSound::ReceiveDamage:
            return "ReceiveDamage";
        case NodeSound::NullifierUse:
            return "PlayNullifierUse";
        case NodeSound::NodeConnection:
            return "PlayNodeConnection";
    }
    return {};
}

void NodeSounds::SetObserver(Observer observer) {
    TheObserver() = std::move(observer);
}

void NodeSounds::Play(NodeSound sound) {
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
