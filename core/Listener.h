#pragma once
// Listener: a bus handler bound to the component that registered it (its owner).
//
//   EventManager::StartListening(events::kServerRequestSuccess, this, &Top10Controller::Refresh);
//
// The owner decides whether the handler still runs: once the owner's object is gone
// (its scene unloaded, or it was destroyed) the handler is skipped. Identity is
// "same handler on the same owner": the same member function of the same component,
// or copies of one function Listener.

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Listener {
public:
    /// A member function of `owner` (a component); the function may be declared in a base
    /// class of the owner's, as long as that class is a component too.
    template <class C, class M>
    requires std::is_base_of_v<M, C> Listener(C* owner, void (M::*method)())
        : owner_(static_cast<Component*>(owner)), invoke_(&InvokeMethod<M>) {
        static_assert(std::is_base_of_v<Component, M>, "a listener's handler belongs to a component");
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer larger than expected");
        std::memcpy(method_, &method, sizeof(method));
    }

    /// Any function, run while `owner` exists. Each Listener made this way is a new
    /// handler; its copies are the same handler (keep one to stop listening later).
    Listener(Ref<Component> owner, std::function<void()> handler)
        : owner_(owner),
          invoke_(&InvokeFunction),
          function_(std::make_shared<const std::function<void()>>(std::move(handler))) {}

    const Ref<Component>& Owner() const { return owner_; }

    /// Same owner and same handler.
    bool IsSameHandler(const Listener& other) const {
        if (!(owner_ == other.owner_) || invoke_ != other.invoke_) return false;
        if (function_ || other.function_) return function_ == other.function_;
        return std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }
    friend bool operator==(const Listener& a, const Listener& b) { return a.IsSameHandler(b); }

    /// Runs the handler on `owner`, which must be this listener's live owner. What the call
    /// needs is read before the handler runs, so the listener itself may be moved meanwhile
    /// (a handler that registers more listeners grows the list it sits in).
    void Invoke(Component& owner) const { invoke_(owner, *this); }

private:
    using InvokeFn = void (*)(Component&, const Listener&);

    template <class C>
    static void InvokeMethod(Component& owner, const Listener& self) {
        void (C::*method)() = nullptr;
        std::memcpy(&method, self.method_, sizeof(method));
        (static_cast<C&>(owner).*method)();
    }
    static void InvokeFunction(Component&, const Listener& self) {
        // The function lives on the heap and is kept by every copy of the listener,
        // so this reference survives the listener being moved.
        const std::function<void()>& fn = *self.function_;
        fn();
    }

    Ref<Component> owner_;
    InvokeFn invoke_ = nullptr;
    unsigned char method_[2 * sizeof(void*)] = {};
    std::shared_ptr<const std::function<void()>> function_;
};

}  // namespace hb
