#pragma once
// InterfaceSlot<I>: the one place where a lower folder finds the implementation of an
// interface it declares and a higher folder provides (a dialog panel, the survival run,
// the analytics reporter). The implementer is a component; it registers itself with
// its own liveness handle, so a caller never reaches one whose scene or object has gone.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

template <class Interface>
class InterfaceSlot {
public:
    /// The registered implementation while its component lives, else nullptr.
    static Interface* Current() {
        Registration& r = Registered();
        return r.owner.IsAlive() ? r.implementation : nullptr;
    }
    /// `implementation` (provided by `owner`) becomes the one callers reach; replaces any other.
    static void Register(Component& owner, Interface& implementation) {
        Registered() = Registration{Ref<Component>(&owner), &implementation};
    }
    /// Forgets `implementation` if it is the registered one.
    static void Unregister(const Interface& implementation) {
        Registration& r = Registered();
        if (r.implementation == &implementation) r = Registration{};
    }

private:
    // The pointer is used only while `owner` is alive: the Ref answers for the lifetime,
    // the pointer only names the interface inside that component.
    struct Registration {
        Ref<Component> owner;
        Interface* implementation = nullptr;
    };
    static Registration& Registered() {
        static Registration registration;
        return registration;
    }
};

}  // namespace hb
