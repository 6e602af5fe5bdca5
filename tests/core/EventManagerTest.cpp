// The event bus: order, duplicates, removal, raises that change the list they walk,
// owners that go away, and the pruning that keeps a long run's raises cheap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace hb {
namespace {

using events::kNodeConnected;

// A component that writes its name into a shared journal when its handler runs.
class Recorder : public Component {
public:
    // Borrowed from the test, and to be set before the first raise, since both handlers write
    // through it.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void OnEvent() { journal->push_back(name); }
    // The suffix shows which handler ran when one owner has registered both.
    void OnOther() { journal->push_back(name + "/other"); }
};

// Gives each test its own world with a live bus and an empty journal. The tests reach the bus
// through static functions, so it only has to exist.
class EventBusTest : public ::testing::Test {
protected:
    World world;
    std::vector<std::string> journal;

    void SetUp() override { bus = &world.CreateObject("EventManager").AddComponent<EventManager>(); }

    // Each recorder sits on an object of its own, so destroying that object takes away one owner
    // and no other. The world owns the recorder; the caller only borrows it.
    Recorder& MakeRecorder(const std::string& name) {
        Recorder& r = world.CreateObject(name).AddComponent<Recorder>();
        r.journal = &journal;
        r.name = name;
        return r;
    }

    EventManager* bus = nullptr;
};

// The bus does not merge equal registrations: a handler registered twice runs twice, each time at
// its own place in the order, hence a, b, a.
TEST_F(EventBusTest, CallsListenersInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    Recorder& a = MakeRecorder("a");
    Recorder& b = MakeRecorder("b");
    EventManager::StartListening(kNodeConnected, &a, &Recorder::OnEvent);
    EventManager::StartListening(kNodeConnected, &b, &Recorder::OnEvent);
    EventManager::StartListening(kNodeConnected, &a, &Recorder::OnEvent);

    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a"}));

    // One StopListening removes both registrations of the same handler on the same owner,
    // and nothing else: another handler of `a` and the same handler of `b` stay.
    EventManager::StartListening(kNodeConnected, &a, &Recorder::OnOther);
    EventManager::StopListening(kNodeConnected, &a, &Recorder::OnEvent);
    journal.clear();
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"b", "a/other"}));
}

// A display that inherits its handler from a base component.
class DerivedRecorder : public Recorder {};

TEST_F(EventBusTest, AnInheritedHandlerIsOneHandlerWhicheverClassNamesIt) {
    DerivedRecorder& d = world.CreateObject("d").AddComponent<DerivedRecorder>();
    d.journal = &journal;
    d.name = "d";
    // The handler is declared in Recorder, so naming it through the derived class still yields a
    // pointer to a member of Recorder. Both spellings must therefore compare equal, or the stop
    // below would find nothing to remove.
    EventManager::StartListening(kNodeConnected, &d, &DerivedRecorder::OnEvent);
    EventManager::StopListening(kNodeConnected, &d, &Recorder::OnEvent);
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_TRUE(journal.empty());
}

// Lambdas cannot be compared with one another, so the returned Listener is what identifies one.
// Registering that copy again counts as the same handler, which is why the first raise brings
// `first` to 2 and `second` to 1.
TEST_F(EventBusTest, FunctionListenersAreTheSameHandlerOnlyAsCopies) {
    Recorder& a = MakeRecorder("a");
    int first = 0, second = 0;
    Listener one = EventManager::StartListening(kNodeConnected, &a, [&] { ++first; });
    EventManager::StartListening(kNodeConnected, one);  // the same handler again
    EventManager::StartListening(kNodeConnected, &a, [&] { ++second; });
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);

    // Takes out both registrations made with `one`. The next raise reaches the other lambda alone,
    // so both counters end at 2.
    EventManager::StopListening(kNodeConnected, one);
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

// A name matches only as exact text: another case or a trailing space makes it a different event,
// and raising a name without listeners does nothing.
TEST_F(EventBusTest, NamesAreExactAndUnknownNamesDoNothing) {
    Recorder& a = MakeRecorder("a");
    EventManager::StartListening(events::kBlackout, &a, &Recorder::OnEvent);
    EventManager::TriggerEvent("blackout");
    EventManager::TriggerEvent("Blackout ");
    EventManager::TriggerEvent("NeverRegistered");
    EXPECT_TRUE(journal.empty());
    EventManager::TriggerEvent(events::kBlackout);
    EXPECT_EQ(journal.size(), 1u);

    // Stopping what is not there changes nothing.
    EventManager::StopListening("NeverRegistered", &a, &Recorder::OnEvent);
    // The name and owner match but the handler does not, so the OnEvent registration has to stay;
    // the second raise proves it by adding one more entry.
    EventManager::StopListening(events::kBlackout, &a, &Recorder::OnOther);
    EventManager::StopListening("NeverRegistered");
    EventManager::TriggerEvent(events::kBlackout);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(EventBusTest, EventsWithoutARaiserStillReachTheirListeners) {
    Recorder& a = MakeRecorder("a");
    // Names need no declaration: this one is put together at run time, and it works because the
    // listener and the raise use the same text.
    const std::string unlocked = events::EventNameWithId(events::kSurvivalAbilityUnlocked, 4);
    EventManager::StartListening(events::kShowSpinner, &a, &Recorder::OnEvent);
    EventManager::StartListening(unlocked, &a, &Recorder::OnOther);
    EventManager::TriggerEvent(events::kShowSpinner);
    EventManager::TriggerEvent(unlocked);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "a/other"}));
}

TEST_F(EventBusTest, StopListeningByNameRemovesTheWholeEntry) {
    Recorder& a = MakeRecorder("a");
    Recorder& b = MakeRecorder("b");
    EventManager::StartListening(kNodeConnected, &a, &Recorder::OnEvent);
    EventManager::StartListening(kNodeConnected, &b, &Recorder::OnEvent);
    // A second event shows that the stop is limited to its own name: b loses one registration and
    // keeps this one.
    EventManager::StartListening(events::kNodeHackTurn, &b, &Recorder::OnOther);
    EventManager::StopListening(kNodeConnected);
    // Counted before another raise, so the entry must be gone at once and not only when the list
    // is next walked.
    EXPECT_EQ(EventManager::RegistrationCount(kNodeConnected), 0u);
    EventManager::TriggerEvent(kNodeConnected);
    EventManager::TriggerEvent(events::kNodeHackTurn);
    EXPECT_EQ(journal, (std::vector<std::string>{"b/other"}));
}

TEST_F(EventBusTest, SkipsListenersWhoseOwnerIsGone) {
    Recorder& a = MakeRecorder("a");
    Recorder& b = MakeRecorder("b");
    EventManager::StartListening(kNodeConnected, &a, &Recorder::OnEvent);
    EventManager::StartListening(kNodeConnected, &b, &Recorder::OnEvent);
    // The owner goes away without having stopped listening, so it is up to the bus to notice that
    // and pass it over.
    world.Destroy(a.GetObject());
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"b"}));
}

// A raise serves the listeners that were registered when it began. Additions wait for the next
// raise, so a handler that registers others cannot lengthen the raise it is running in.
TEST_F(EventBusTest, ListenerAddedDuringARaiseRunsFromTheNextRaise) {
    Recorder& late = MakeRecorder("late");
    Recorder& adder = MakeRecorder("adder");
    EventManager::StartListening(kNodeConnected, &adder, [&] {
        journal.push_back("adder");
        // Enough registrations to make the list grow while it is being walked.
        for (int i = 0; i < 64; ++i) EventManager::StartListening(kNodeConnected, &late, &Recorder::OnEvent);
    });
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"adder"}));
    journal.clear();
    EventManager::TriggerEvent(kNodeConnected);
    // One adder and the 64 registrations from the first raise make 65. The adder registers 64 more
    // during this raise, and those wait in turn.
    ASSERT_EQ(journal.size(), 65u);
    EXPECT_EQ(journal[0], "adder");
    EXPECT_EQ(journal[1], "late");
}

// The remover is registered first, so the removal happens before the victim's turn. The victim
// still runs, because the raise keeps to the listeners it began with; a handler must therefore be
// ready for one last call after it was removed.
TEST_F(EventBusTest, ListenerRemovedDuringARaiseStillRunsInThatRaiseOnly) {
    Recorder& victim = MakeRecorder("victim");
    Recorder& remover = MakeRecorder("remover");
    EventManager::StartListening(kNodeConnected, &remover, [&] {
        journal.push_back("remover");
        EventManager::StopListening(kNodeConnected, &victim, &Recorder::OnEvent);
    });
    EventManager::StartListening(kNodeConnected, &victim, &Recorder::OnEvent);
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"remover", "victim"}));
    journal.clear();
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"remover"}));
}

// Stopping the name in the middle of a raise does not cut that raise short: a's OnEvent still
// runs. The second raise finds only what was registered after the stop, so even the stopper is
// gone.
TEST_F(EventBusTest, WholeEntryStoppedDuringItsOwnRaiseFinishesThatRaise) {
    Recorder& a = MakeRecorder("a");
    Recorder& stopper = MakeRecorder("stopper");
    EventManager::StartListening(kNodeConnected, &stopper, [&] {
        journal.push_back("stopper");
        EventManager::StopListening(kNodeConnected);
        EventManager::StartListening(kNodeConnected, &a,
                                     &Recorder::OnOther);  // a fresh listener after the stop
    });
    EventManager::StartListening(kNodeConnected, &a, &Recorder::OnEvent);
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"stopper", "a"}));
    journal.clear();
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"a/other"}));
}

// A raise made inside a handler is an ordinary call that returns once its own listeners have run.
// So "inner" is written before the outer raise moves on to "after".
TEST_F(EventBusTest, NestedRaisesRunToCompletionFirst) {
    Recorder& outer = MakeRecorder("outer");
    Recorder& inner = MakeRecorder("inner");
    Recorder& after = MakeRecorder("after");
    EventManager::StartListening(events::kLevelCompleteWithLose, &inner, &Recorder::OnEvent);
    EventManager::StartListening(kNodeConnected, &outer, [&] {
        journal.push_back("outer");
        EventManager::TriggerEvent(events::kLevelCompleteWithLose);
    });
    EventManager::StartListening(kNodeConnected, &after, &Recorder::OnEvent);
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal, (std::vector<std::string>{"outer", "inner", "after"}));
}

TEST_F(EventBusTest, RecursiveRaiseOfTheSameNameSeesRemovalsMadeBeforeIt) {
    Recorder& victim = MakeRecorder("victim");
    Recorder& remover = MakeRecorder("remover");
    int depth = 0;
    EventManager::StartListening(kNodeConnected, &remover, [&] {
        journal.push_back("remover");
        // Ends the recursion: the first call sees 0 and goes on, the second sees 1 and returns.
        // Without it the handler would raise its own event without end.
        if (depth++ > 0) return;
        EventManager::StopListening(kNodeConnected, &victim, &Recorder::OnEvent);
        EventManager::TriggerEvent(kNodeConnected);  // began after the removal: no victim
    });
    EventManager::StartListening(kNodeConnected, &victim, &Recorder::OnEvent);
    EventManager::TriggerEvent(kNodeConnected);
    // The outer raise writes "remover", the inner one writes "remover" again and finds no victim,
    // and then the outer one resumes the list it began with and writes "victim".
    EXPECT_EQ(journal, (std::vector<std::string>{"remover", "remover", "victim"}));
}

TEST_F(EventBusTest, DeadRegistrationsArePrunedSoListsStayBounded) {
    // A scene's worth of listeners, registered and then abandoned, many times over.
    for (int scene = 0; scene < 200; ++scene) {
        std::vector<Object*> objects;
        for (int i = 0; i < 5; ++i) {
            Recorder& r = MakeRecorder("r");
            EventManager::StartListening(kNodeConnected, &r, &Recorder::OnEvent);
            EventManager::StartListening(events::kNodeHackTurn, &r, &Recorder::OnEvent);  // never raised
            objects.push_back(&r.GetObject());
        }
        EventManager::TriggerEvent(kNodeConnected);
        // The owners go without calling StopListening, so their registrations stay behind until
        // the bus prunes them.
        for (Object* o : objects) world.Destroy(*o);
    }
    // Each scene's raise reaches its own five live recorders and none of the earlier ones, which
    // makes 1000 calls.
    EXPECT_EQ(journal.size(), 200u * 5u);
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal.size(), 200u * 5u);
    EXPECT_LE(EventManager::RegistrationCount(kNodeConnected), 5u);
    // This name is never raised, so pruning during raises cannot help it; registering has to trim
    // the list as well. Without that, 1000 registrations would have piled up.
    EXPECT_LE(EventManager::RegistrationCount(events::kNodeHackTurn), 32u);
}

// Uses no fixture, because the point is a world in which no bus has been created. The calls must
// return quietly and must not be queued for later.
TEST(EventBusWithoutBus, CallsDoNothingWithoutALiveBus) {
    World world;
    Recorder& r = world.CreateObject("r").AddComponent<Recorder>();
    std::vector<std::string> journal;
    r.journal = &journal;
    EventManager::StartListening(kNodeConnected, &r, &Recorder::OnEvent);
    EventManager::TriggerEvent(kNodeConnected);
    EventManager::StopListening(kNodeConnected, &r, &Recorder::OnEvent);
    EventManager::StopListening(kNodeConnected);
    EXPECT_TRUE(journal.empty());

    // A bus created later starts empty: nothing was kept from before it existed.
    world.CreateObject("EventManager").AddComponent<EventManager>();
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_TRUE(journal.empty());
}

TEST(EventBusSingleton, TheFirstBusStaysAndASecondRemovesItself) {
    World world;
    Object& firstObject = world.CreateObject("EventManager");
    EventManager& first = firstObject.AddComponent<EventManager>();
    // The bus outlives a change of scene, so a scene that brings its own would create a second
    // one; the rest of the test covers that case.
    EXPECT_TRUE(firstObject.SurvivesSceneLoad());
    Recorder& r = world.CreateObject("r").AddComponent<Recorder>();
    std::vector<std::string> journal;
    r.journal = &journal;
    r.name = "r";
    EventManager::StartListening(kNodeConnected, &r, &Recorder::OnEvent);

    // Held as a Ref because the object is expected to be destroyed, and a Ref can still be asked
    // whether it is alive.
    Ref<Object> second = world.CreateObject("EventManager").GetRef();
    second->AddComponent<EventManager>();
    world.Frame(1.0f / 60.0f);  // the duplicate is gone at the latest by the end of a frame
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(EventManager::instance.Get(), &first);
    // The registration made before the second bus appeared must still work, and must run once and
    // not twice.
    EventManager::TriggerEvent(kNodeConnected);
    EXPECT_EQ(journal.size(), 1u);
}

// The id follows with no separator or padding, and a negative one keeps its sign. Since names
// match as exact text, the raiser and the listener must both build them this way.
TEST(EventNames, ComposedNamesAreThePrefixDirectlyFollowedByTheId) {
    EXPECT_EQ(events::EventNameWithId(events::kAbilityPurchased, 12), "AbilityPurchased12");
    EXPECT_EQ(events::EventNameWithId(events::kAbilityUnlocked, 0), "AbilityUnlocked0");
    EXPECT_EQ(events::EventNameWithId(events::kSurvivalAbilityPurchased, 200), "SurvivalAbilityPurchased200");
    EXPECT_EQ(events::EventNameWithId(events::kSurvivalAbilityUnlocked, -1), "SurvivalAbilityUnlocked-1");
}

}  // namespace
}  // namespace hb
