#include "core/EventManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/SingletonRule.h"

namespace hb {

namespace {

constexpr uint64_t kNotRemoved = std::numeric_limits<uint64_t>::max();
// A list is swept for dead owners when it has grown to this size since the last sweep
// (and at least this many entries), so lists that are only ever registered to stay bounded.
constexpr std::size_t kMinimumSweepSize = 16;

struct Registration {
    Listener listener;
    /// The event's clock when StopListening removed it during a raise; kNotRemoved otherwise.
    /// A raise that began before that moment still calls it; later raises skip it.
    uint64_t removedAt = kNotRemoved;
};

// The listeners of one name. The list is walked by index up to its length at the start
// of the raise (additions during the raise land beyond it), and entries are erased only
// while no raise of this name is running, so nothing moves under a running raise except
// by growth, which the walk survives.
struct Event {
    std::vector<Registration> registrations;
    uint64_t clock = 0;            ///< advances at each removal made during a raise
    uint32_t raising = 0;          ///< raises of this name in progress (nested raises count)
    bool removalsPending = false;  ///< some entries are marked removed and wait for the sweep
    std::size_t sweepAt = kMinimumSweepSize;
};

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Drops removed registrations and those whose owner is gone. Never during a raise of `event`.
void Sweep(Event& event) {
    std::erase_if(event.registrations, [](const Registration& r) {
        return r.removedAt != kNotRemoved || !r.listener.Owner().IsAlive();
    });
    event.removalsPending = false;
    event.sweepAt = std::max(kMinimumSweepSize, 2 * event.registrations.size());
}

}  // namespace

struct EventManager::EventDictionary {
    std::unordered_map<std::string, Event, NameHash, std::equal_to<>> events;

    Event* Find(std::string_view name) {
        auto it = events.find(name);
        return it == events.end() ? nullptr : &it->second;
    }
};

Ref<EventManager> EventManager::instance;

EventManager::EventManager() = default;
EventManager::~EventManager() = default;

void EventManager::Awake() {
    if (!ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads)) return;
    Init();
}

void EventManager::Init() {
    if (!eventDictionary) eventDictionary = std::make_unique<EventDictionary>();
}

namespace {
EventManager::EventDictionary* LiveDictionary() {
    EventManager* bus = EventManager::instance.Get();
    return bus ? bus->eventDictionary.get() : nullptr;
}
}  // namespace

void EventManager::StartListening(std::string_view eventName, const Listener& listener) {
    EventDictionary* dictionary = LiveDictionary();
    if (!dictionary) return;
    Event* event = dictionary->Find(eventName);
    if (!event) event = &dictionary->events.emplace(std::string(eventName), Event{}).first->second;
    event->registrations.push_back(Registration{listener});
    if (event->raising == 0 && event->registrations.size() >= event->sweepAt) Sweep(*event);
}

Listener EventManager::StartListening(std::string_view eventName, Ref<Component> owner,
                                      std::function<void()> handler) {
    Listener listener(owner, std::move(handler));
    StartListening(eventName, listener);
    return listener;
}

void EventManager::StopListening(std::string_view eventName, const Listener& listener) {
    EventDictionary* dictionary = LiveDictionary();
    if (!dictionary) return;
    Event* event = dictionary->Find(eventName);
    if (!event) return;
    if (event->raising == 0) {
        std::erase_if(event->registrations,
                      [&](const Registration& r) { return r.listener.IsSameHandler(listener); });
        return;
    }
    const uint64_t now = ++event->clock;
    for (Registration& r : event->registrations) {
        if (r.removedAt == kNotRemoved && r.listener.IsSameHandler(listener)) {
            r.removedAt = now;
            event->removalsPending = true;
        }
    }
}

void EventManager::StopListening(std::string_view eventName) {
    EventDictionary* dictionary = LiveDictionary();
    if (!dictionary) return;
    auto it = dictionary->events.find(eventName);
    if (it == dictionary->events.end()) return;
    Event& event = it->second;
    if (event.raising == 0) {
        dictionary->events.erase(it);
        return;
    }
    // The entry is being walked: empty it in place instead; the running raise still
    // sees the listeners it started with.
    const uint64_t now = ++event.clock;
    for (Registration& r : event.registrations) {
        if (r.removedAt == kNotRemoved) r.removedAt = now;
    }
    event.removalsPending = true;
}

void EventManager::TriggerEvent(std::string_view eventName) {
    EventDictionary* dictionary = LiveDictionary();
    if (!dictionary) return;
    Event* found = dictionary->Find(eventName);
    if (!found) return;
    // Map nodes keep their address when the dictionary grows, and this entry is not
    // erased while `raising` is set, so the reference holds for the whole raise.
    Event& event = *found;
    const std::size_t count = event.registrations.size();
    const uint64_t began = event.clock;
    std::size_t skipped = 0;
    ++event.raising;
    for (std::size_t i = 0; i < count; ++i) {
        const Registration& r = event.registrations[i];
        if (r.removedAt <= began) {
            ++skipped;
            continue;
        }
        Component* owner = r.listener.Owner().Get();
        if (!owner) {
            ++skipped;
            continue;
        }
        r.listener.Invoke(*owner);  // `r` may have moved once this returns
    }
    --event.raising;
    if (event.raising == 0 && (event.removalsPending || skipped > count - skipped)) Sweep(event);
}

std::size_t EventManager::RegistrationCount(std::string_view eventName) {
    EventDictionary* dictionary = LiveDictionary();
    if (!dictionary) return 0;
    const Event* event = dictionary->Find(eventName);
    return event ? event->registrations.size() : 0;
}

std::size_t EventManager::TotalRegistrationCount() {
    EventDictionary* dictionary = LiveDictionary();
    if (!dictionary) return 0;
    std::size_t total = 0;
    for (const auto& [name, event] : dictionary->events) total += event.registrations.size();
    return total;
}

}  // namespace hb
