#include "play/NodeSounds.h"

#include <utility>

#include "shell/SoundManager.h"

namespace hb {

namespace {

// Each effect is the sound manager's operation of that name; an operation the manager
// does not offer yet plays nothing.
#define HB_NODE_SOUND_CALL(op)                                  \
    [](auto& manager) {                                         \
        if constexpr (requires { manager.op(); }) manager.op(); \
    }

NodeSounds::Observer& TheObserver() {
    static NodeSounds::Observer observer;
    return observer;
}

template <class Call>
void OnManager(Call call) {
    if (SoundManager* manager = SoundManager::instance.Get()) call(*manager);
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
    switch (sound) {
        case NodeSound::Mistake:
            OnManager(HB_NODE_SOUND_CALL(PlayMistake));
            break;
        case NodeSound::SecurityNodeAppear:
            OnManager(HB_NODE_SOUND_CALL(PlaySecurityNodeAppear));
            break;
        case NodeSound::SecurityNodeHacked:
            OnManager(HB_NODE_SOUND_CALL(PlaySecurityNodeHacked));
            break;
        case NodeSound::SecurityAlarm:
            OnManager(HB_NODE_SOUND_CALL(PlaySecurityAlarm));
            break;
        case NodeSound::ReceiveMoney:
            OnManager(HB_NODE_SOUND_CALL(PlayReceiveMoney));
            break;
        case NodeSound::ReceiveVirusHP:
            OnManager(HB_NODE_SOUND_CALL(PlayReceiveVirusHP));
            break;
        case NodeSound::ReceiveDamage:
            OnManager(HB_NODE_SOUND_CALL(ReceiveDamage));
            break;
        case NodeSound::NullifierUse:
            OnManager(HB_NODE_SOUND_CALL(PlayNullifierUse));
            break;
        case NodeSound::NodeConnection:
            OnManager(HB_NODE_SOUND_CALL(PlayNodeConnection));
            break;
    }
}

#undef HB_NODE_SOUND_CALL

}  // namespace hb
