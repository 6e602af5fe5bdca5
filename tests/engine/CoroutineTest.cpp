// Coroutines: each wait kind with hand-stepped time, stopping, ownership, nesting.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Probe.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/World.h"
#include "engine/base/Log.h"

namespace hb {
namespace {

using test::FrameProbe;

// Component that owns the coroutines under test. It can also start one from inside its Update,
// which is how a case begins a wait in the middle of a frame.
struct Host : Component {
    std::vector<std::string> log;
    uint64_t startInFrame = 0;  // starts `make` from its Update in that frame
    std::function<Task()> make;
    void Update() override {
        // An empty make is tested first because calling an empty std::function throws. The first
        // frame counts as 1, so a startInFrame of 0 never matches here.
        if (make && GetWorld().GetTime().frameCount == startInFrame) StartCoroutine(make());
    }
};

// Performs the one wait chosen by kind and logs the frame in which it came back. The arguments are
// copied into the coroutine's frame, but host is a plain pointer and must outlive the wait.
Task Waiter(Host* host, WaitKind kind, float seconds) {
    host->log.push_back("begin");
    switch (kind) {
        case WaitKind::Seconds:
            co_await WaitSeconds{seconds};
            break;
        case WaitKind::NextFrame:
            co_await NextFrame{};
            break;
        case WaitKind::EndOfFrame:
            co_await EndOfFrame{};
            break;
        case WaitKind::NextFixedStep:
            co_await NextFixedStep{};
            break;
        case WaitKind::None:
            break;
    }
    host->log.push_back("resumed at frame " + std::to_string(host->GetWorld().GetTime().frameCount));
}

// Each case gets its own world and steps equal frames, then compares the whole log, so a missing,
// late or repeated resume fails alike.
TEST(CoroutineTest, EachWaitResumesInTheFrameItPromises) {
    struct Case {
        const char* name;
        WaitKind kind;
        float seconds;
        float frame;            // every frame's length
        uint64_t startAtFrame;  // 0: before the first frame; n: from frame n's Update
        uint64_t resumeAtFrame;
    };
    // Time counts from the frame of the start: 0.7 s begun in frame 2 takes seven 0.1 s frames and
    // ends in frame 9. A wait that falls between frames rounds up, as 0.25 s is not reached at 0.2
    // but at 0.3. With 0.01 s frames a 0.02 s step is first due in frame 2. A wait begun in frame
    // 1's Update does not get frame 1's own step.
    const Case cases[] = {
        {"0.5 s in 0.1 s frames", WaitKind::Seconds, 0.5f, 0.1f, 0, 5},
        {"0.3 s in 0.1 s frames (decimal sums)", WaitKind::Seconds, 0.3f, 0.1f, 0, 3},
        {"0.7 s from frame 2", WaitKind::Seconds, 0.7f, 0.1f, 2, 9},
        {"0.25 s in 0.1 s frames waits for 0.3", WaitKind::Seconds, 0.25f, 0.1f, 0, 3},
        {"0 s is the next frame", WaitKind::Seconds, 0.0f, 0.1f, 3, 4},
        {"0 s before any frame", WaitKind::Seconds, 0.0f, 0.1f, 0, 1},
        {"next frame", WaitKind::NextFrame, 0, 0.1f, 2, 3},
        {"end of this frame", WaitKind::EndOfFrame, 0, 0.1f, 2, 2},
        {"end of the first frame", WaitKind::EndOfFrame, 0, 0.1f, 0, 1},
        {"next fixed step, 0.01 s frames, 0.02 s steps", WaitKind::NextFixedStep, 0, 0.01f, 0, 2},
        {"next fixed step from frame 1's Update", WaitKind::NextFixedStep, 0, 0.02f, 1, 2},
    };
    for (const Case& c : cases) {
        World world;
        auto& host = world.CreateObject("o").AddComponent<Host>();
        auto make = [&host, c] { return Waiter(&host, c.kind, c.seconds); };
        // Started before any frame has run. startInFrame is then 0 as well, so Update does not
        // start a second one.
        if (c.startAtFrame == 0) host.StartCoroutine(make());
        host.startInFrame = c.startAtFrame;
        host.make = make;
        // Twelve frames go past the latest expected resume, frame 9, so an extra resume would show
        // up in the log.
        for (int f = 0; f < 12; ++f) world.Frame(c.frame);
        const std::string expected = "resumed at frame " + std::to_string(c.resumeAtFrame);
        EXPECT_EQ(host.log, (std::vector<std::string>{"begin", expected})) << c.name;
    }
}

// Never finishes by itself: it adds one to steps at the start and at each resume. The probe is a
// local of the coroutine, so destroyed goes up only when the coroutine's frame is torn down from
// outside.
Task Counter(int* steps, int* destroyed) {
    FrameProbe probe(*destroyed);
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

TEST(CoroutineTest, StartRunsToTheFirstWaitAtOnce) {
    World world;
    auto& host = world.CreateObject("o").AddComponent<Host>();
    int steps = 0, destroyed = 0;
    const CoroutineId id = host.StartCoroutine(Counter(&steps, &destroyed));
    // An id of 0 is what StartCoroutine returns when it refuses to start.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(steps, 1);
    world.Frame(0.01f);
    world.Frame(0.01f);
    // One step from the start itself plus one for each of the two frames.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(world.GetScheduler().RunningCount(), 1u);
}

// Runs the same two endless counters against each way of ending them. Both frames must be
// destroyed once, and later world frames must not move the step count.
TEST(CoroutineTest, EveryWayOfEndingDestroysTheFrameAndNothingResumesAfter) {
    enum class Ender {
        Stop,
        StopAll,
        DestroyComponent,
        DestroyObject,
        DestroyParent,
        Deactivate,
        SceneLoad,
        World
    };
    const std::pair<Ender, const char*> enders[] = {
        {Ender::Stop, "StopCoroutine"},
        {Ender::StopAll, "StopAllCoroutines"},
        {Ender::DestroyComponent, "Destroy(component)"},
        {Ender::DestroyObject, "Destroy(object)"},
        {Ender::DestroyParent, "Destroy(parent)"},
        {Ender::Deactivate, "SetActive(false) on the parent"},
        {Ender::SceneLoad, "LoadScene"},
        {Ender::World, "the world goes"},
    };
    for (const auto& [ender, name] : enders) {
        // Declared outside the world's block because the coroutines write to them through pointers
        // until the world is destroyed, and they are read after that.
        int steps = 0, destroyed = 0;
        {
            World world;
            world.Scenes().RegisterScene("Empty", [](World&) {});
            Object& parent = world.CreateObject("parent");
            Object& o = world.CreateObject("o", &parent);
            auto& host = o.AddComponent<Host>();
            const CoroutineId id = host.StartCoroutine(Counter(&steps, &destroyed));
            host.StartCoroutine(Counter(&steps, &destroyed));
            world.Frame(0.01f);
            // Two coroutines, each with one step at its start and one in the single frame.
            ASSERT_EQ(steps, 4) << name;
            switch (ender) {
                case Ender::Stop:
                    host.StopCoroutine(id);
                    host.StopCoroutine(id);  // already ended: ignored
                    // Stopping by id ends that coroutine alone and frees its frame during the
                    // call; the second is still there for StopAllCoroutines.
                    EXPECT_EQ(destroyed, 1) << name;
                    host.StopAllCoroutines();
                    break;
                case Ender::StopAll:
                    host.StopAllCoroutines();
                    break;
                case Ender::DestroyComponent:
                    world.Destroy(host);
                    break;
                case Ender::DestroyObject:
                    world.Destroy(o);
                    break;
                case Ender::DestroyParent:
                    world.Destroy(parent);
                    break;
                case Ender::Deactivate:
                    parent.SetActive(false);
                    parent.SetActive(true);  // coming back does not bring them back
                    break;
                case Ender::SceneLoad:
                    world.Scenes().LoadScene("Empty");
                    break;
                case Ender::World:
                    // Nothing to do here: the closing brace of the block destroys the world while
                    // both coroutines are still waiting.
                    break;
            }
            if (ender != Ender::World) {
                EXPECT_EQ(destroyed, 2) << name;
                EXPECT_EQ(world.GetScheduler().RunningCount(), 0u) << name;
                // A coroutine that survived would be resumed in these frames and push steps above
                // 4.
                world.Frame(0.01f);
                world.Frame(0.01f);
            }
        }
        EXPECT_EQ(destroyed, 2) << name;
        EXPECT_EQ(steps, 4) << name << ": resumed after it ended";
    }
}

// Stops its own owner's coroutines while it is running. The call returns and the body carries on
// to the next co_await, from which it is not resumed.
Task StopsItself(Component* owner, std::vector<std::string>* log) {
    log->push_back("before stop");
    owner->StopAllCoroutines();
    log->push_back("runs on to its wait");
    co_await NextFrame{};
    log->push_back("never");
}

TEST(CoroutineTest, ACoroutineThatStopsItselfEndsAtItsNextWait) {
    World world;
    auto& host = world.CreateObject("o").AddComponent<Host>();
    std::vector<std::string> log;
    host.StartCoroutine(StopsItself(&host, &log));
    world.Frame(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"before stop", "runs on to its wait"}));
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

// Has two waits, with an optional throw between them. The throw unwinds the probe, so a failed
// child counts as destroyed just like one that finishes.
Task Child(std::vector<std::string>* log, int* destroyed, bool fail) {
    FrameProbe probe(*destroyed);
    log->push_back("child begins");
    co_await WaitSeconds{0.2f};
    log->push_back("child after wait");
    if (fail) throw std::runtime_error("child failed");
    co_await NextFrame{};
    log->push_back("child ends");
}

// Awaits one child as a temporary inside a try block, then a second held in a local variable. An
// exception leaving the first child comes out of the co_await expression, so an ordinary catch
// handles it, and the second child runs either way.
Task Parent(Component* host, std::vector<std::string>* log, int* destroyed, bool fail) {
    FrameProbe probe(*destroyed);
    log->push_back("parent begins");
    try {
        co_await Child(log, destroyed, fail);
        log->push_back("parent continues at frame " + std::to_string(host->GetWorld().GetTime().frameCount));
    } catch (const std::exception& e) {
        log->push_back(std::string("parent caught ") + e.what());
    }
    Task grandchild = Child(log, destroyed, false);
    co_await grandchild;  // an lvalue task works too
    log->push_back("parent ends");
}

TEST(CoroutineTest, ANestedTaskRunsToItsEndThenTheParentContinues) {
    World world;
    auto& host = world.CreateObject("o").AddComponent<Host>();
    std::vector<std::string> log;
    int destroyed = 0;
    host.StartCoroutine(Parent(&host, &log, &destroyed, false));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    // The first child waits until frame 2, then one more frame, and the parent goes on in frame 3
    // without losing a frame. The second child starts there, wakes in frame 5 and ends in frame 6,
    // so ten frames are enough.
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    const std::vector<std::string> expected = {
        "parent begins", "child begins",     "child after wait", "child ends", "parent continues at frame 3",
        "child begins",  "child after wait", "child ends",       "parent ends"};
    EXPECT_EQ(log, expected);
    // Two children and the parent.
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST(CoroutineTest, AChildsExceptionReachesTheParentAndStoppingInsideAChildFreesBoth) {
    World world;
    auto& host = world.CreateObject("o").AddComponent<Host>();
    std::vector<std::string> log;
    int destroyed = 0;
    host.StartCoroutine(Parent(&host, &log, &destroyed, true));
    // The child throws in frame 2, and the parent catches it and starts the second child in that
    // frame. After frame 3 only 0.1 s of the new 0.2 s wait has passed, so the stop below finds
    // parent and child both suspended.
    for (int i = 0; i < 3; ++i) world.Frame(0.1f);
    EXPECT_EQ(log[3], "parent caught child failed");
    EXPECT_EQ(destroyed, 1) << "the failed child's frame is gone";
    host.StopAllCoroutines();  // the parent waits inside the second child
    EXPECT_EQ(destroyed, 3);
}

// Waits before throwing, so the exception leaves during a world frame and not inside
// StartCoroutine.
Task Throws() {
    co_await NextFrame{};
    throw std::runtime_error("lost signal");
}

TEST(CoroutineTest, AnExceptionLeavingTheOutermostTaskIsLoggedAndEndsIt) {
    World world;
    auto& host = world.CreateObject("Typewriter").AddComponent<Host>();
    host.StartCoroutine(Throws());
    LogCapture log;
    world.Frame(0.01f);
    EXPECT_TRUE(
        log.Contains("Coroutine on 'Typewriter' ended by an exception: lost signal", LogLevel::Error));
    EXPECT_EQ(world.GetScheduler().RunningCount(), 0u);
}

TEST(CoroutineTest, AnInactiveObjectStartsNoCoroutine) {
    World world;
    Object& o = world.CreateObject("panel");
    auto& host = o.AddComponent<Host>();
    o.SetActive(false);
    int steps = 0, destroyed = 0;
    LogCapture log;
    EXPECT_EQ(host.StartCoroutine(Counter(&steps, &destroyed)), 0u);
    // Calling Counter only creates the Task; its body does not run until StartCoroutine accepts
    // it.
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(destroyed, 0) << "never began, so no local was built";
    EXPECT_TRUE(log.ContainsFragment("object 'panel' is inactive"));
}

TEST(CoroutineTest, ACondemnedOwnersCoroutinesAreNotResumed) {
    World world;
    Object& o = world.CreateObject("o");
    auto& host = o.AddComponent<Host>();
    int steps = 0, destroyed = 0;
    host.StartCoroutine(Counter(&steps, &destroyed));
    // Condemns its target from Update. Only one frame is stepped, since a second Update would
    // follow a pointer to an object already destroyed.
    struct Killer : Component {
        Object* target;
        explicit Killer(Object* t) : target(t) {}
        void Update() override { GetWorld().Destroy(*target); }
    };
    world.CreateObject("killer").AddComponent<Killer>(&o);
    world.Frame(0.01f);  // the killer's Update comes before the coroutine step
    // The one step is from the start: the owner still exists when coroutines are stepped but is
    // already marked, so its coroutine is passed over and then freed at the end of the frame.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace hb
