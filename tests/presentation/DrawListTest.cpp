// The draw list of a frame: a frame that shows the same as the one before builds an
// equal list, any change that shows does not, and a kept list draws its frame again.
// The window renderer uses the first to leave an idle screen as it is.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/ImageEffect.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"

namespace hb {
namespace {

// Each test puts a small fixed screen in a world, hands the world a renderer and runs frames. A
// frame builds a draw list, and the drawer keeps the latest one and whether it equals the one
// before, so a question about a frame has to be asked before the next one runs. This effect only
// hands out its material and never steps it, so the picture changes only when a test changes
// something, and equal lists are expected even while time passes.
class Glitch : public ImageEffect {
public:
    Material material{shaders::kGlitch};
    const Material* OnRenderImage() override { return &material; }
};

// A small screen: a backdrop box, a radial meter, a label, a button, a turned world
// sprite under a camera with a glitch that is off.
struct Screen {
    // The world comes first because canvas, the next member, is created in it while the members
    // are being initialised.
    World world;
    Object& canvas = world.CreateObject("Canvas");
    Object* box = nullptr;
    Object* meter = nullptr;
    Text* label = nullptr;
    Object* button = nullptr;
    Object* node = nullptr;
    Object* camera = nullptr;
    Glitch* glitch = nullptr;

    Screen() {
        canvas.AddComponent<Canvas>();
        // Without a raycaster the pointer press in the change list would find no button under it.
        ui::InstallUiRaycaster(world);
        box = &Element("Box", {-500, 200}, {300, 200}, {0.2f, 0.6f, 0.9f, 1});
        meter = &Element("Meter", {0, 200}, {200, 200}, {1, 0.5f, 0, 1});
        Image& m = *meter->GetComponent<Image>();
        m.fillMethod = FillMethod::Radial360;
        m.SetFillAmount(0.6f);
        Object& text = world.CreateObject("Label", &canvas);
        text.AddComponent<UiRect>().size = {600, 100};
        text.GetComponent<UiRect>()->position = {0, -300};
        label = &text.AddComponent<Text>();
        label->text = "SUSPICION 42";
        label->fontSize = 48;
        button = &Element("Button", {500, -300}, {240, 90}, {1, 1, 1, 1});
        button->AddComponent<Button>();
        Object& eye = world.CreateObject("Camera");
        camera = &eye;
        eye.AddComponent<Camera>().orthographicSize = 5.4f;
        glitch = &eye.AddComponent<Glitch>();
        node = &world.CreateObject("Node");
        node->AddComponent<UiRect>().size = {120, 120};
        node->AddComponent<Image>().sprite.id = "node_core";
        node->SetLocalRotationZ(30.0f);
    }
    // Positions are in canvas units from the centre with y down, and on the 960 x 540 target one
    // unit is half a pixel. The button at (500, -300) is therefore centred on pixel (480 + 250,
    // 270 - 150).
    Object& Element(const char* name, Vec2 at, Vec2 size, Color color) {
        Object& o = world.CreateObject(name, &canvas);
        auto& rect = o.AddComponent<UiRect>();
        rect.position = at;
        rect.size = size;
        o.AddComponent<Image>().color = color;
        return o;
    }
};

TEST(DrawList, AFrameThatShowsTheSameBuildsAnEqualListAndEveryVisibleChangeDoesNot) {
    Screen s;
    OffscreenRenderer r(960, 540);
    ASSERT_TRUE(r.Ok());
    s.world.SetRenderer(&r);
    SceneDrawer& drawer = r.Drawer();
    s.world.Frame(0.016f);
    EXPECT_FALSE(drawer.SameAsPrevious());  // nothing to compare with yet
    s.world.Frame(0.016f);
    EXPECT_TRUE(drawer.SameAsPrevious());
    // More than four copies proves that the equal lists hold the screen, since two empty lists
    // would compare equal too.
    EXPECT_GT(drawer.LastList().CopyCount(), 4u);

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Changes are not undone, so each builds on those before it. The box is recoloured and moved
    // before it is hidden, because neither change would show afterwards.
    const std::vector<Change> changes = {
        {"a colour", [&] { s.box->GetComponent<Image>()->color.g = 0.7f; }},
        {"a place", [&] { s.box->GetComponent<UiRect>()->position.x += 1.0f; }},
        {"a fill", [&] { s.meter->GetComponent<Image>()->SetFillAmount(0.61f); }},
        {"a text", [&] { s.label->text = "SUSPICION 43"; }},
        {"a hidden element", [&] { s.box->SetActive(false); }},
        {"a turned world sprite", [&] { s.node->SetLocalRotationZ(31.0f); }},
        {"the camera",
         [&] {
             s.camera->SetLocalPosition({0.1f, 0, -10});
         }},
        {"the glitch showing", [&] { s.glitch->material.SetFloat("filterRadius", 3.0f); }},
        {"the glitch moving", [&] { s.glitch->material.SetFloat("filterRadius", 2.0f); }},
        {"the keyboard focus on the button", [&] { s.world.GetInput().SetKeyFocus(s.button); }},
        {"a press on the button",
         [&] {
             // The pointer is never released, so the pressed look also holds for the equal frame
             // that follows.
             s.world.GetInput().PushPointerDown(0, {480 + 250, 270 - 150});
         }},
        {"the clear colour", [&] { drawer.clearColor.r = 0.5f; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply();
        // The first frame after a change must differ from the last one. The second must match the
        // first, which shows that the change has settled.
        s.world.Frame(0.016f);
        EXPECT_FALSE(drawer.SameAsPrevious());
        s.world.Frame(0.016f);
        EXPECT_TRUE(drawer.SameAsPrevious());
    }
}

TEST(DrawList, TheKeyboardFocusDrawsARingOfFourBarsAroundItsButtonOnly) {
    Screen s;
    OffscreenRenderer r(960, 540);
    ASSERT_TRUE(r.Ok());
    s.world.SetRenderer(&r);
    s.world.Frame(0.016f);
    const size_t plain = r.Drawer().LastList().CopyCount();

    s.world.GetInput().SetKeyFocus(s.button);
    s.world.Frame(0.016f);
    EXPECT_EQ(r.Drawer().LastList().CopyCount(), plain + 4);

    s.button->GetComponent<Button>()->interactable = false;  // a button out of use shows no focus
    s.world.Frame(0.016f);
    EXPECT_EQ(r.Drawer().LastList().CopyCount(), plain);

    // The button works again, so the missing ring below comes from the focus being on a box and
    // not from a disabled button.
    s.button->GetComponent<Button>()->interactable = true;
    s.world.GetInput().SetKeyFocus(s.box);  // not a button: nothing to ring
    s.world.Frame(0.016f);
    EXPECT_EQ(r.Drawer().LastList().CopyCount(), plain);
}

TEST(DrawList, AKeptListDrawsItsFrameAgain) {
    Screen s;
    s.glitch->material.SetFloat("filterRadius", 3.0f);  // with a pass that reads the picture back
    OffscreenRenderer r(960, 540);
    ASSERT_TRUE(r.Ok());
    s.world.SetRenderer(&r);
    s.world.Frame(0.016f);
    auto picture = [&] {
        std::vector<uint32_t> px;
        for (int y = 0; y < 540; y += 3)
            for (int x = 0; x < 960; x += 3) px.push_back(r.Pixel(x, y));
        return px;
    };
    const std::vector<uint32_t> first = picture();
    // A copy, because the drawer's last list is replaced by the next frame.
    const DrawList kept = r.Drawer().LastList();
    ASSERT_TRUE(kept.NeedsTarget());

    s.box->GetComponent<Image>()->color = {1, 0, 0, 1};
    s.glitch->material.SetFloat("filterRadius", 0.0f);
    s.world.Frame(0.016f);
    // The picture must have changed, or the match after the list is submitted again would prove
    // nothing.
    ASSERT_NE(picture(), first);
    ASSERT_TRUE(r.Submit(kept));
    EXPECT_EQ(picture(), first);
}

TEST(DrawList, ADimOverTheWholeScreenCopiesNoMoreThanTheScreen) {
    // Dialogs dim everything behind them with a box far larger than any screen.
    Screen s;
    // Created last under the canvas, so it draws over the rest and its command ends the list. At
    // half a pixel per unit it spans 6000 pixels each way and has to be cut to the screen.
    s.Element("Dim", {0, 0}, {12000, 12000}, {0, 0, 0, 0.6f});
    OffscreenRenderer r(960, 540);
    ASSERT_TRUE(r.Ok());
    s.world.SetRenderer(&r);
    s.world.Frame(0.016f);
    const DrawList& list = r.Drawer().LastList();
    ASSERT_FALSE(list.commands.empty());
    const DrawCommand& last = list.commands.back();
    EXPECT_EQ(last.dst, (FloatRect{0, 0, 960, 540}));
    const uint32_t behind = r.Pixel(480 - 250, 270 + 100);  // the box (green 0x99), under the dim
    // The dim leaves 40 % of the box's green: 0x99 is 153, and 153 * 0.4 is about 61, under the
    // limit of 76. An undimmed box would read 153.
    EXPECT_LT((behind >> 8) & 0xFF, 0x99 / 2);
}

TEST(DrawList, TheWindowLeavesAnUnchangedFrameOnTheScreen) {
    SdlWindow::Options options;
    options.width = 640;
    options.height = 360;
    options.software = true;
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(options, &error);
    if (!window) GTEST_SKIP() << "no window here: " << error;
    SdlRenderer& renderer = window->GetSdlRenderer();
    renderer.SetSkipUnchangedFrames(true);
    Screen s;
    s.world.SetRenderer(&renderer);
    // The first frame has to be drawn; the two after it equal it and are skipped, which gives 2.
    s.world.Frame(0.016f);
    s.world.Frame(0.016f);
    s.world.Frame(0.016f);
    EXPECT_EQ(renderer.SkippedFrames(), 2u);
    s.label->text = "SUSPICION 43";
    s.world.Frame(0.016f);
    EXPECT_EQ(renderer.SkippedFrames(), 2u);
    // Asks for one full redraw: the next frame is equal but still drawn, so the count stays at 2,
    // and the one after it is skipped again.
    renderer.RedrawNextFrame();  // the window was uncovered
    s.world.Frame(0.016f);
    EXPECT_EQ(renderer.SkippedFrames(), 2u);
    s.world.Frame(0.016f);
    EXPECT_EQ(renderer.SkippedFrames(), 3u);
    // With skipping off an equal frame is drawn as well, so the count stops at 3.
    renderer.SetSkipUnchangedFrames(false);
    s.world.Frame(0.016f);
    EXPECT_EQ(renderer.SkippedFrames(), 3u);
}

}  // namespace
}  // namespace hb
