// The frame order of World.h, Start rules, fixed steps and time.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "Probe.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace hb {
namespace {

using test::Journal;
using test::Probe;

// A probe that also clicks, waits in coroutines and is drawn: one frame shows all steps.
class FullProbe : public Probe {
public:
    using Probe::Probe;
    // Write puts the probe's tag before the name, so this click shows up in the journal as
    // "p.PointerDown".
    void OnPointerDown(const PointerEventData&) override { Write("PointerDown"); }
};

// Waits once in the way asked for, then reaches the shared "resumed" line, so the journal tells
// the waits apart by the tag of the probe passed in. The coroutine holds a plain pointer, so the
// probe has to stay alive until the wait is over.
Task WaitEach(Probe* p, WaitKind kind) {
    switch (kind) {
        case WaitKind::NextFixedStep:
            co_await NextFixedStep{};
            break;
        case WaitKind::NextFrame:
            co_await NextFrame{};
            break;
        case WaitKind::EndOfFrame:
            co_await EndOfFrame{};
            break;
        // The frame order test passes the three kinds named above, so it does not come through
        // here.
        default:
            co_await WaitSeconds{0.0f};
            break;
    }
    p->Write("resumed");
    // This is the last statement because it asks for the destruction of the object that carries p;
    // nothing may touch p after it. The four OnDestroy entries that close the expected journal
    // come from this call.
    if (kind == WaitKind::EndOfFrame) p->GetWorld().Destroy(p->GetObject());  // for step 8
}

// All four probes sit on one object, so within a step their entries follow the order in which they
// were added. The test compares the whole journal, so an extra, missing or swapped callback fails
// it.
TEST(LifecycleTest, OneFrameRunsEveryStepInTheDocumentedOrder) {
    Journal journal;
    World world;
    Object& o = world.CreateObject("probe");
    o.AddComponent<FullProbe>(journal, "p");
    // Coroutines of their own tags, so the journal names the wait that resumed.
    auto& fixed = o.AddComponent<Probe>(journal, "fixedWait");
    auto& next = o.AddComponent<Probe>(journal, "nextFrameWait");
    auto& end = o.AddComponent<Probe>(journal, "endOfFrameWait");
    fixed.StartCoroutine(WaitEach(&fixed, WaitKind::NextFixedStep));
    next.StartCoroutine(WaitEach(&next, WaitKind::NextFrame));
    end.StartCoroutine(WaitEach(&end, WaitKind::EndOfFrame));
    // Writes to the same journal as the probes, which is what places drawing between LateUpdate
    // and the end-of-frame wait.
    struct JournalRenderer : Renderer {
        explicit JournalRenderer(Journal& j) : journal(&j) {}
        Journal* journal;
        void Render(World&) override { journal->push_back("render"); }
        Vec2 ScreenSize() const override { return {100, 100}; }
    } renderer(journal);
    world.SetRenderer(&renderer);
    world.GetMainThreadQueue().Post([&] { journal.push_back("mainThreadWork"); });
    auto& camera = world.CreateObject("camera").AddComponent<Camera>();
    camera.screenSize = {100, 100};
    // Returns the probe's object for whatever point is asked, so the click reaches it without any
    // UI being laid out.
    world.GetInput().SetUiRaycaster([&](Vec2) { return std::vector<Object*>{&o}; });
    world.GetInput().PushPointerDown(0, {50, 50});
    // AddComponent has already written the Awake entries; dropping them leaves what the frame
    // itself does.
    journal.clear();

    world.Frame(0.02f);  // exactly one fixed step

    const Journal expected = {
        "mainThreadWork",  // 1
        "p.Start",
        "fixedWait.Start",
        "nextFrameWait.Start",
        "endOfFrameWait.Start",  // 2
        "p.FixedUpdate",
        "fixedWait.FixedUpdate",
        "nextFrameWait.FixedUpdate",
        "endOfFrameWait.FixedUpdate",
        "fixedWait.resumed",  // 3
        "p.PointerDown",      // 4
        "p.Update",
        "fixedWait.Update",
        "nextFrameWait.Update",
        "endOfFrameWait.Update",
        "nextFrameWait.resumed",
        "p.LateUpdate",
        "fixedWait.LateUpdate",
        "nextFrameWait.LateUpdate",
        "endOfFrameWait.LateUpdate",  // 5
        "render",                     // 6
        "endOfFrameWait.resumed",     // 7
        "p.OnDestroy",
        "fixedWait.OnDestroy",
        "nextFrameWait.OnDestroy",
        "endOfFrameWait.OnDestroy",  // 8
    };
    EXPECT_EQ(journal, expected);
}

// Awake runs inside AddComponent, while Start is left to the next frame that finds the component.
// Two frames are needed to see both halves of the rule for "late" and "other".
TEST(LifecycleTest, StartWaitsForTheFirstFrameAndComponentsAddedDuringAFrameUpdateNextFrame) {
    Journal journal;
    World world;
    world.GetTime().fixedDeltaTime = 1.0f;  // no fixed step in these frames
    Object& o = world.CreateObject("o");
    auto& first = o.AddComponent<Probe>(journal, "first");
    EXPECT_EQ(journal, (Journal{"first.Awake"}));
    first.onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        o.AddComponent<Probe>(journal, "late");
        world.CreateObject("other").AddComponent<Probe>(journal, "other");
    };
    world.Frame(0.01f);
    world.Frame(0.01f);
    // The newcomers' Awake entries fall between first.Update and first.LateUpdate, because they
    // are added from inside that Update. They get no LateUpdate in the same frame either: a
    // component that has not started takes no part in the later steps.
    const Journal expected = {"first.Awake", "first.Start", "first.Update", "late.Awake", "other.Awake",
                              "first.LateUpdate",
                              // next frame: the newcomers start, then update with everyone
                              "late.Start", "other.Start", "first.Update", "late.Update", "other.Update",
                              "first.LateUpdate", "late.LateUpdate", "other.LateUpdate"};
    EXPECT_EQ(journal, expected);
}

TEST(LifecycleTest, InactiveOrDisabledComponentsStartWhenTheyFirstRunActive) {
    Journal journal;
    World world;
    // Two or three frames of 0.01 s never add up to a step of 1 s, so no FixedUpdate entries get
    // in the way.
    world.GetTime().fixedDeltaTime = 1.0f;
    Object& parent = world.CreateObject("parent");
    Object& child = world.CreateObject("child", &parent);
    auto& onChild = child.AddComponent<Probe>(journal, "child");
    auto& disabled = world.CreateObject("d").AddComponent<Probe>(journal, "disabled");
    // One component is held back by its own flag, the other by its object's parent; both have to
    // delay Start in the same way.
    disabled.SetEnabled(false);
    parent.SetActive(false);
    journal.clear();

    world.Frame(0.01f);
    EXPECT_TRUE(journal.empty()) << "nothing inactive or disabled runs, not even Start";
    EXPECT_FALSE(onChild.IsActiveAndEnabled());

    parent.SetActive(true);
    disabled.SetEnabled(true);
    world.Frame(0.01f);
    const Journal expected = {"child.Start",     "disabled.Start",   "child.Update",
                              "disabled.Update", "child.LateUpdate", "disabled.LateUpdate"};
    EXPECT_EQ(journal, expected);

    journal.clear();
    // Disabling after Start differs from the case above: Start is not owed again, and the child
    // goes on alone.
    disabled.SetEnabled(false);
    world.Frame(0.01f);
    EXPECT_EQ(journal, (Journal{"child.Update", "child.LateUpdate"}))
        << "Start runs once, disabled skips updates";
}

// A frame adds its time to what the last one left over, and a fixed step runs for as often as the
// step length fits in.
TEST(LifecycleTest, FixedStepsFollowAnAccumulatorAndLongFramesAreClamped) {
    struct Case {
        std::vector<float> frames;
        float fixed;
        int expectedSteps;
    };
    // For the frames 0.05 and 0.05 with a step of 0.02, the first frame runs 2 steps and leaves
    // 0.01; the second has 0.06 to spend and runs 3, which makes 5. The frame of 1.0 is cut to
    // 0.3333 first, and 0.3333 / 0.02 = 16.67 gives 16 steps.
    const Case cases[] = {
        {{0.02f}, 0.02f, 1},
        {{0.01f}, 0.02f, 0},
        {{0.01f, 0.01f}, 0.02f, 1},  // the remainder carries over
        {{0.1f}, 0.02f, 5},          // decimal frames lose no step
        {{0.05f, 0.05f}, 0.02f, 5},
        {{1.0f}, 0.02f, 16},        // clamped to 0.3333 s
        {{0.0f, -1.0f}, 0.02f, 0},  // empty and negative frames count as 0
        {{0.1f, 0.1f, 0.1f}, 0.1f, 3},
    };
    for (const Case& c : cases) {
        // A new world per case starts with an empty accumulator, so no remainder leaks into the
        // next count.
        Journal journal;
        World world;
        world.GetTime().fixedDeltaTime = c.fixed;
        world.CreateObject("o").AddComponent<Probe>(journal, "p");
        for (float dt : c.frames) world.Frame(dt);
        const auto steps = std::count(journal.begin(), journal.end(), "p.FixedUpdate");
        EXPECT_EQ(steps, c.expectedSteps) << "first frame " << c.frames[0] << ", fixed " << c.fixed;
    }
}

TEST(LifecycleTest, TimeAdvancesPerFrameAndIsStableWithinIt) {
    World world;
    EXPECT_EQ(&GetTime(), &world.GetTime());
    // 0.25 and 0.125 are exact in binary, so their sum can be compared with 0.375 as a double
    // without rounding getting in.
    world.Frame(0.25f);
    world.Frame(0.125f);
    EXPECT_FLOAT_EQ(world.GetTime().deltaTime, 0.125f);
    EXPECT_DOUBLE_EQ(world.GetTime().time, 0.375);
    EXPECT_EQ(world.GetTime().frameCount, 2u);
    // A frame longer than the limit reports the limit as its deltaTime, not the 5 s passed in.
    world.Frame(5.0f);
    EXPECT_FLOAT_EQ(world.GetTime().deltaTime, world.GetTime().maximumDeltaTime);
}

TEST(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    Journal journal;
    World world;
    // The thrower is created first, so its exception comes before b's turn in the same Update
    // step.
    auto& thrower = world.CreateObject("thrower").AddComponent<Probe>(journal, "a");
    world.CreateObject("after").AddComponent<Probe>(journal, "b");
    thrower.onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
    LogCapture log;
    world.Frame(0.01f);
    EXPECT_TRUE(log.Contains("Update on 'thrower' threw: boom", LogLevel::Error));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b.Update"), journal.end());
    // The throwing component is not switched off: it still gets its LateUpdate in that very frame.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "a.LateUpdate"), journal.end());
}

TEST(LifecycleTest, FrameInsideAFrameIsAProgrammerError) {
    // The statement runs in a child process that is expected to die, so the journal and the world
    // are built inside it. The text is matched against what that process writes to its error
    // output.
    EXPECT_DEATH(
        {
            Journal journal;
            World world;
            world.CreateObject("o").AddComponent<Probe>(journal, "p").onUpdate = [&](Probe&) {
                world.Frame(0.01f);
            };
            world.Frame(0.01f);
        },
        "must not be called from inside a frame");
}

}  // namespace
}  // namespace hb
