#pragma once
// EventManager: the process-wide bus of named events without arguments.
//
// A component registers a handler under a name (core/Events.h) in its start step;
// raising the name calls every registered handler at once, in registration order.
// An event carries no data: a handler reads what it needs from the manager that
// owns it, which the raiser has already changed.
//
// Registrations are never removed by the game: when an owner's scene goes away its
// handlers are skipped from then on, and dead registrations are pruned behind the
// scenes, so a raise after a thousand scene loads costs what it cost after one.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/Listener.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class EventManager : public Component {
public:
    struct EventDictionary;  // name -> ordered listeners (defined in the .cpp)

    /// The live bus, or empty before the first Loader ran.
    static Ref<EventManager> instance;

    /// One entry per name that has ever had a listener; created by Init().
    std::unique_ptr<EventDictionary> eventDictionary;

    EventManager();
    ~EventManager() override;

    /// Singleton rule: the first bus becomes `instance` (and Init()s) and survives scene
    /// loads; a later one destroys its own object and does nothing more.
    void Awake() override;
    /// Creates the empty dictionary if this bus has none yet.
    void Init();

    /// Appends `listener` under `eventName`. No duplicate check: registering the same
    /// handler twice makes it run twice per raise. Registering during a raise of the same
    /// name takes effect from the next raise.
    /// Without a live bus this does nothing (the Loader creates the bus before any scene
    /// component starts, so that only happens in code that runs outside a scene).
    static void StartListening(std::string_view eventName, const Listener& listener);
    template <class C, class M>
    requires std::is_base_of_v<M, C>
    static void StartListening(std::string_view eventName, C* owner, void (M::*handler)()) {
        StartListening(eventName, Listener(owner, handler));
    }
    /// Registers a function bound to `owner`; keep the returned Listener to stop it later.
    static Listener StartListening(std::string_view eventName, Ref<Component> owner,
                                   std::function<void()> handler);

    /// Removes every registration of the same handler on the same owner. A name without
    /// an entry, a listener not registered, or no live bus: nothing happens. Removing
    /// during a raise of the same name takes effect from the next raise.
    static void StopListening(std::string_view eventName, const Listener& listener);
    template <class C, class M>
    requires std::is_base_of_v<M, C>
    static void StopListening(std::string_view eventName, C* owner, void (M::*handler)()) {
        StopListening(eventName, Listener(owner, handler));
    }
    /// Removes the whole entry of `eventName`; nothing happens without an entry or a live bus.
    static void StopListening(std::string_view eventName);

    /// Calls the listeners of `eventName` in registration order, synchronously, walking the
    /// list as it stood when the raise began; listeners whose owner is gone are skipped.
    /// Handlers may raise other events (those run to completion first). An unknown name,
    /// or no live bus, does nothing.
    static void TriggerEvent(std::string_view eventName);

    /// Registrations kept for `eventName`, dead ones included (0 without an entry or bus):
    /// lets tests and benchmarks watch the pruning.
    static std::size_t RegistrationCount(std::string_view eventName);
    /// Registrations kept for every name together, dead ones included (0 without a bus):
    /// lets a long run check that the bus does not grow.
    static std::size_t TotalRegistrationCount();
};

}  // namespace hb
