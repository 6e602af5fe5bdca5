// Input: taps, clicks and drags on UI and world objects, the camera, keys.

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/CircleCollider.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace hb {
namespace {

using Events = std::vector<std::string>;

// Writes "<tag>.<event>" for every pointer callback, with the delta of drags.
struct PointerProbe : Component {
    // Keeps a pointer to the caller's list, so that list has to outlive the component. Several
    // probes can share one list, which then shows the order of calls between them.
    PointerProbe(Events& e, std::string t) : events(&e), tag(std::move(t)) {}
    Events* events;
    std::string tag;
    void Note(const char* what) { events->push_back(tag + "." + what); }
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("beginDrag"); }
    // The cast to int drops any fraction, which keeps the expected strings exact for whole-pixel
    // moves.
    void OnDrag(const PointerEventData& d) override {
        events->push_back(tag + ".drag " + std::to_string(int(d.delta.x)) + "," +
                          std::to_string(int(d.delta.y)));
    }
    void OnEndDrag(const PointerEventData&) override { Note("endDrag"); }
};

// Only drags, like the level's drag surface.
struct DragOnly : Component {
    DragOnly(Events& e) : events(&e) {}
    Events* events;
    // OnDrag is not overridden, so the moves between begin and end leave no trace in the list.
    void OnBeginDrag(const PointerEventData&) override { events->push_back("panel.beginDrag"); }
    void OnEndDrag(const PointerEventData&) override { events->push_back("panel.endDrag"); }
};

// Handles no pointer events; its presence beside the probe must not change what the node hears.
struct Plain : Component {};

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        Object& eye = world.CreateObject("camera");
        camera = &eye.AddComponent<Camera>();
        // Screen y grows downward and world y upward, so world (1, 1) lies 100 px right of the
        // centre (500, 500) and 100 px above it.
        camera->orthographicSize = 5.0f;  // 10 units over 1000 px: 100 px per unit
        camera->screenSize = {1000.0f, 1000.0f};
        node = &world.CreateObject("node");
        node->SetLocalPosition({1.0f, 1.0f, 0.0f});  // at pixel (600, 400)
        // Radius 0.5 is 50 px on screen: (608, 400) is still on the node, (900, 900) is far off
        // it.
        node->AddComponent<CircleCollider>(0.5f);
        node->AddComponent<PointerProbe>(events, "node");
        node->AddComponent<Plain>();
        world.GetInput().SetUiRaycaster([this](Vec2) { return ui; });
    }
    // Pushes a whole gesture of one pointer and then runs a single frame, so press, moves and
    // release are all handled together. The release happens at the last move, or at the press
    // point if there was none.
    void Tap(Vec2 from, std::vector<Vec2> moves = {}) {
        Input& in = world.GetInput();
        in.PushPointerDown(1, from);
        for (Vec2 m : moves) in.PushPointerMove(1, m);
        in.PushPointerUp(1, moves.empty() ? from : moves.back());
        world.Frame(0.01f);
    }
    // Declared before the world, so the list is still alive while the probes that point to it are
    // destroyed.
    Events events;
    std::vector<Object*> ui;
    World world;
    Camera* camera = nullptr;
    Object* node = nullptr;
};

TEST_F(InputTest, CameraMapsPixelsToWorldUnitsWithYUp) {
    camera->GetObject().SetLocalPosition({10.0f, -2.0f, -10.0f});
    // Pixel (600, 400) is one unit right of and one above the view's centre. With the camera at
    // (10, -2) that gives (11, -1).
    const Vec3 w = camera->ScreenToWorld({600.0f, 400.0f});
    EXPECT_FLOAT_EQ(w.x, 11.0f);
    EXPECT_FLOAT_EQ(w.y, -1.0f);
    const Vec2 back = camera->WorldToScreen(w);
    EXPECT_FLOAT_EQ(back.x, 600.0f);
    EXPECT_FLOAT_EQ(back.y, 400.0f);
    EXPECT_EQ(Camera::Main(world), camera);
    // A camera on an inactive object does not count as the main one, and the lookup then answers
    // with null.
    camera->GetObject().SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(InputTest, ATapOnAColliderClicksButADragPastTheThresholdDoesNot) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        Events expected;
    };
    // The threshold is measured from the press point: (605, 405) is about 7 px away and (608, 400)
    // is 8, so both remain a tap. In "drag" the move to 604 is too short, and the one to 620
    // starts the drag. Its delta is 16, counted from the previous position 604 and not from the
    // press at 600. A drag replaces the click, and the end of the drag follows the release. The
    // node that was pressed gets the release even when the pointer has left it.
    const Case cases[] = {
        {"still", {}, {"node.down", "node.up", "node.click"}},
        {"wobble under 10 px", {{605, 405}, {608, 400}}, {"node.down", "node.up", "node.click"}},
        {"drag",
         {{604, 400}, {620, 400}, {640, 410}},
         {"node.down", "node.beginDrag", "node.drag 16,0", "node.drag 20,10", "node.up", "node.endDrag"}},
        {"released off the node",
         {{900, 900}},
         {"node.down", "node.beginDrag", "node.drag 300,500", "node.up", "node.endDrag"}},
    };
    for (const Case& c : cases) {
        events.clear();
        Tap({600, 400}, c.moves);
        EXPECT_EQ(events, c.expected) << c.name;
    }
    events.clear();
    // This pixel is world (-4, 4), well outside the node's circle.
    Tap({100, 100});
    EXPECT_TRUE(events.empty()) << "nothing under the pointer";
}

TEST_F(InputTest, UiGetsThePressFirstAndTheWorldBelowStillHearsIt) {
    Object& button = world.CreateObject("button");
    button.AddComponent<PointerProbe>(events, "button");
    Object& label = world.CreateObject("label", &button);  // no handler: the press bubbles up
    ui = {&label};
    Tap({600, 400});
    // Each stage of the tap goes to the UI handler and then to the world object before the next
    // stage begins.
    EXPECT_EQ(events,
              (Events{"button.down", "node.down", "button.up", "node.up", "button.click", "node.click"}));
    // The raycast returns the object that was hit, not the parent that handled the press.
    EXPECT_EQ(world.GetInput().RaycastUi({0, 0}), (std::vector<Object*>{&label}));
}

TEST_F(InputTest, AUiObjectWithoutHandlersBlocksTheUiBelowIt) {
    Object& button = world.CreateObject("button");
    button.AddComponent<PointerProbe>(events, "button");
    Object& blocker = world.CreateObject("dialogScreenBlock");
    // The list runs from front to back. Only the front object and its parents are searched for a
    // handler, so the button behind gets nothing, while the world object is not blocked.
    ui = {&blocker, &button};
    Tap({600, 400});
    EXPECT_EQ(events, (Events{"node.down", "node.up", "node.click"}));
}

// The panel has no press handler and so hears neither down nor up, but it does take the drag. The
// node gets its own press and drag alongside, after the panel at each shared stage.
TEST_F(InputTest, PressAndDragGoToTheirOwnNearestHandlers) {
    Object& panel = world.CreateObject("dragPanel");
    panel.AddComponent<DragOnly>(events);
    ui = {&panel};
    Tap({600, 400}, {{650, 400}});
    EXPECT_EQ(events, (Events{"node.down", "panel.beginDrag", "node.beginDrag", "node.drag 50,0", "node.up",
                              "panel.endDrag", "node.endDrag"}));
}

TEST_F(InputTest, DisabledComponentsAndInactiveObjectsHearNothing) {
    node->GetComponent<PointerProbe>()->SetEnabled(false);
    Tap({600, 400});
    EXPECT_TRUE(events.empty());
    // Enabled again so that the second tap tests the inactive object alone.
    node->GetComponent<PointerProbe>()->SetEnabled(true);
    node->SetActive(false);
    Tap({600, 400});
    EXPECT_TRUE(events.empty());
}

TEST_F(InputTest, AKeyIsDownOnlyInTheFrameItWentDown) {
    Input& in = world.GetInput();
    struct Reader : Component {
        std::vector<bool> seen;
        // Asks during Update, when game code would, and stores one answer for each frame.
        void Update() override { seen.push_back(GetWorld().GetInput().GetKeyDown(Key::W)); }
    };
    auto& reader = world.CreateObject("reader").AddComponent<Reader>();
    in.SetKeyDown(Key::W);
    world.Frame(0.01f);
    in.SetKeyDown(Key::W);  // auto-repeat while held: not a new press
    world.Frame(0.01f);
    // Release and press fall between the same two frames. The key ends up held, as before, yet it
    // counts as a new press.
    in.SetKeyUp(Key::W);
    in.SetKeyDown(Key::W);
    world.Frame(0.01f);
    EXPECT_EQ(reader.seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(in.GetKey(Key::W));
    EXPECT_FALSE(in.GetKeyDown(Key::U));
}

}  // namespace
}  // namespace hb
