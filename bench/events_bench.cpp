// The event bus under load: a raise by listener count, a raise after a long run of
// scene loads (must cost what a fresh bus costs), and one frame of an empty scene.
// BM_RaiseAfterSceneLoads/1000 and /10000 against /1: the ratio should stay near 1.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace {

using hb::Component;
using hb::EventManager;
using hb::Object;
using hb::World;

class Counter : public Component {
public:
    int count = 0;
    void OnEvent() { ++count; }
};

void RegisterCounters(World& world, int count, std::vector<Object*>* made = nullptr) {
    for (int i = 0; i < count; ++i) {
        Object& o = world.CreateObject("listener");
        Counter& c = o.AddComponent<Counter>();
        EventManager::StartListening(hb::events::kNodeConnected, &c, &Counter::OnEvent);
        if (made) made->push_back(&o);
    }
}

void BM_Raise(benchmark::State& state) {
    World world;
    world.CreateObject("EventManager").AddComponent<EventManager>();
    RegisterCounters(world, static_cast<int>(state.range(0)));
    for (auto _ : state) EventManager::TriggerEvent(hb::events::kNodeConnected);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Raise)->Arg(1)->Arg(10)->Arg(100);

// N scenes, each registering ten listeners, raising once and then going away; the
// last scene's ten live listeners are what the raise below calls. The time must not
// grow with N.
void BM_RaiseAfterSceneLoads(benchmark::State& state) {
    World world;
    world.CreateObject("EventManager").AddComponent<EventManager>();
    for (int64_t scene = 0; scene < state.range(0); ++scene) {
        std::vector<Object*> sceneObjects;
        RegisterCounters(world, 10, &sceneObjects);
        EventManager::TriggerEvent(hb::events::kNodeConnected);
        for (Object* o : sceneObjects) world.Destroy(*o);
    }
    RegisterCounters(world, 10);
    for (auto _ : state) EventManager::TriggerEvent(hb::events::kNodeConnected);
    state.counters["registrations"] =
        static_cast<double>(EventManager::RegistrationCount(hb::events::kNodeConnected));
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_RaiseAfterSceneLoads)->Arg(1)->Arg(1000)->Arg(10000);

// A raise of a name nobody listens to: one failed lookup.
void BM_RaiseUnknownName(benchmark::State& state) {
    World world;
    world.CreateObject("EventManager").AddComponent<EventManager>();
    RegisterCounters(world, 10);
    for (auto _ : state) EventManager::TriggerEvent(hb::events::kShowSpinner);
}
BENCHMARK(BM_RaiseUnknownName);

void BM_EmptySceneFrame(benchmark::State& state) {
    World world;
    world.CreateObject("EventManager").AddComponent<EventManager>();
    for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EmptySceneFrame);

}  // namespace
