// Scenes: loading at once and at the end of a frame, surviving objects, async progress.

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Log.h"

namespace hb {
namespace {

using test::Journal;
using test::Probe;

// Gives each test a world with two registered scenes. Loading one creates "<name>Root", whose
// Probe writes to the journal under the scene's name, and a child below it, so the journal shows
// when a scene is built and torn down.
class SceneManagerTest : public ::testing::Test {
protected:
    SceneManagerTest() {
        world.GetTime().fixedDeltaTime = 1.0f;  // keeps fixed steps out of the journals
        for (const char* name : {"MainMenu", "Level"}) {
            world.Scenes().RegisterScene(name, [this, name](World& w) {
                Object& root = w.CreateObject(std::string(name) + "Root");
                root.AddComponent<Probe>(journal, name);
                w.CreateObject("child", &root);
            });
        }
    }
    Journal journal;
    World world;
};

TEST_F(SceneManagerTest, LoadOutsideAFrameReplacesTheSceneButKeepsSurvivorsAndTheirChildren) {
    ASSERT_TRUE(world.Scenes().LoadScene("MainMenu"));
    Object& manager = world.CreateObject("GameManager");
    manager.DontDestroyOnLoad();
    // The child isn't marked itself; it has to survive through its parent.
    Object& managerChild = world.CreateObject("part", &manager);
    const Ref<Object> menuRoot = world.Find("MainMenuRoot");
    // A Ref turns false once its object is destroyed, so it can be tested after the load where a
    // plain reference would dangle.
    const Ref<Object> managerRef = &manager, childRef = &managerChild;
    ASSERT_TRUE(menuRoot);
    // Drops the lines of the first load, leaving only the swap to compare.
    journal.clear();

    EXPECT_TRUE(LoadScene("Level"));
    EXPECT_EQ(journal, (Journal{"MainMenu.OnDestroy", "Level.Awake"}));
    EXPECT_FALSE(menuRoot);
    EXPECT_TRUE(managerRef && childRef);
    EXPECT_NE(world.Find("LevelRoot"), nullptr);
    EXPECT_EQ(ActiveSceneName(), "Level");
    EXPECT_EQ(world.Scenes().SceneLoadCount(), 2u);
    // Only GameManager and LevelRoot are roots; "part" and "child" hang below them.
    EXPECT_EQ(world.RootObjects().size(), 2u);
}

TEST_F(SceneManagerTest, LoadDuringAFrameHappensAtItsEndAfterItsDestroys) {
    world.Scenes().LoadScene("MainMenu");
    // The second Probe sits on the old scene's root, so the load is asked for by an object that
    // the load will destroy.
    auto& trigger = world.Find("MainMenuRoot")->AddComponent<Probe>(journal, "trigger");
    Object& doomed = world.CreateObject("doomed");
    // As a survivor, this object isn't removed by the scene change, so its OnDestroy line can come
    // only from the Destroy call.
    doomed.DontDestroyOnLoad();
    doomed.AddComponent<Probe>(journal, "doomed");
    trigger.onUpdate = [&](Probe& self) {
        // Clearing the hook first makes the request happen once, not on each later update.
        self.onUpdate = nullptr;
        world.Scenes().LoadScene("Level");
        world.Destroy(doomed);
        self.Write("asked");
    };
    world.Frame(0.01f);
    // A line that isn't in the journal gets the position journal.size(), so it can't pass as the
    // earlier of two.
    const auto pos = [&](const std::string& s) {
        return std::find(journal.begin(), journal.end(), s) - journal.begin();
    };
    EXPECT_LT(pos("trigger.asked"), pos("trigger.LateUpdate")) << "the frame goes on";
    EXPECT_LT(pos("trigger.LateUpdate"), pos("doomed.OnDestroy"));
    EXPECT_LT(pos("doomed.OnDestroy"), pos("MainMenu.OnDestroy"));
    EXPECT_LT(pos("MainMenu.OnDestroy"), pos("Level.Awake"));
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Level");
    journal.clear();
    world.Frame(0.01f);
    // The new scene woke at the end of the previous frame, but its Start waits for this one and
    // comes before its first Update.
    EXPECT_EQ(journal, (Journal{"Level.Start", "Level.Update", "Level.LateUpdate"}));
}

TEST_F(SceneManagerTest, AsyncLoadReportsZeroThenNineTenthsThenDone) {
    world.Scenes().LoadScene("MainMenu");
    auto op = LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    struct Step {
        float progress;
        bool done;
        const char* scene;
    };
    // The first frame brings the load to 0.9 with the old scene still active, and the second
    // activates the new one. The third shows that a finished load stays finished and isn't
    // repeated.
    const Step steps[] = {{0.9f, false, "MainMenu"}, {1.0f, true, "Level"}, {1.0f, true, "Level"}};
    EXPECT_EQ(op->progress, 0.0f);
    EXPECT_FALSE(op->isDone);
    for (const Step& s : steps) {
        world.Frame(0.01f);
        EXPECT_FLOAT_EQ(op->progress, s.progress);
        EXPECT_EQ(op->isDone, s.done);
        EXPECT_EQ(world.Scenes().ActiveSceneName(), s.scene);
    }
    EXPECT_EQ(world.Scenes().SceneLoadCount(), 2u);
}

TEST_F(SceneManagerTest, AsyncLoadWaitsAtNineTenthsWhileActivationIsHeld) {
    auto op = world.Scenes().LoadSceneAsync("Level");
    // Has to be cleared before the second frame, which would otherwise activate the scene.
    op->allowSceneActivation = false;
    for (int i = 0; i < 3; ++i) world.Frame(0.01f);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(world.Scenes().SceneLoadCount(), 0u);
    op->allowSceneActivation = true;
    // One frame is enough after the release, since the load already stands at 0.9.
    world.Frame(0.01f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Level");
}

TEST_F(SceneManagerTest, ABuilderThatLoadsAnotherSceneFinishesFirst) {
    world.Scenes().RegisterScene("Redirect", [](World& w) {
        w.CreateObject("RedirectRoot");
        // Asked for while a scene is being built, the load is put off until this builder returns.
        w.Scenes().LoadScene("Level");
        EXPECT_NE(w.Find("RedirectRoot"), nullptr) << "not unloaded while its builder runs";
    });
    // No frame is run here: the outer call carries out the put-off load as well before it returns.
    // Both scenes count, which gives the 2 below.
    world.Scenes().LoadScene("Redirect");
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Level");
    EXPECT_EQ(world.Find("RedirectRoot"), nullptr);
    EXPECT_NE(world.Find("LevelRoot"), nullptr);
    EXPECT_EQ(world.Scenes().SceneLoadCount(), 2u);
}

TEST_F(SceneManagerTest, AnUnknownSceneLogsAnErrorAndChangesNothing) {
    world.Scenes().LoadScene("MainMenu");
    const Ref<Object> root = world.Find("MainMenuRoot");
    LogCapture log;
    EXPECT_FALSE(world.Scenes().LoadScene("Nowhere"));
    auto op = world.Scenes().LoadSceneAsync("Nowhere");
    // Two frames are what a successful async load needs, so a late scene change would show by now.
    world.Frame(0.01f);
    world.Frame(0.01f);
    EXPECT_TRUE(
        log.Contains("Scene 'Nowhere' couldn't be loaded because it is not registered", LogLevel::Error));
    // A failed load also counts as done, so code that waits for isDone doesn't wait forever but
    // must look at failed too.
    EXPECT_TRUE(op->failed && op->isDone);
    EXPECT_TRUE(root);
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(world.Scenes().SceneLoadCount(), 1u);
}

}  // namespace
}  // namespace hb
