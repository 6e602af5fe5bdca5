#pragma once
// A list of listeners for one UI event (a button's click, a slider's new value).
// A listener may name an owner component: once that owner is gone the listener is
// skipped and later pruned, so a scene's button never calls into a destroyed scene.

#include <functional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

template <class... Args>
class UiEvent {
public:
    /// Called while `owner` exists.
    void AddListener(Ref<Component> owner, std::function<void(Args...)> fn) {
        listeners_.push_back({true, owner, std::move(fn)});
    }
    /// Called for as long as this event exists.
    void AddListener(std::function<void(Args...)> fn) { listeners_.push_back({false, {}, std::move(fn)}); }
    void RemoveAllListeners() { listeners_.clear(); }
    /// Listeners still able to run.
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& l : listeners_)
            if (!l.owned || l.owner.IsAlive()) ++n;
        return n;
    }

    /// Calls every live listener in the order added. Listeners added during the call
    /// run from the next call on.
    void Invoke(Args... args) {
        const size_t count = listeners_.size();
        bool sawDead = false;
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (listeners_[i].owned && !listeners_[i].owner.IsAlive()) {
                sawDead = true;
                continue;
            }
            auto fn = listeners_[i].fn;  // a copy: the listener may clear the list
            if (fn) fn(args...);
        }
        if (sawDead)
            std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner.IsAlive(); });
    }

private:
    struct Listener {
        bool owned;
        Ref<Component> owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace hb
