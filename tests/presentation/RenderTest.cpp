// The SDL back ends without a display: the offscreen renderer's pictures (sizes, text in
// both alphabets, fills, draw order, button looks, the effect passes) and the pointer
// input built from SDL's finger events.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/sdl/ImageEffect.h"
#include "engine/sdl/ImageMaterial.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/SdlInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace hb {
namespace {

// Dropping the alpha byte lets a pixel be compared with a plain literal such as 0xFF0000, whatever
// alpha the renderer returns.
uint32_t Rgb(uint32_t argb) {
    return argb & 0xFFFFFFu;
}
// Red sits in bits 16 to 23. The mask after the shift removes alpha: 0xFF804020 gives 128 here, 64
// from Green and 32 from Blue.
int Red(uint32_t argb) {
    return static_cast<int>((argb >> 16) & 0xFF);
}
int Green(uint32_t argb) {
    return static_cast<int>((argb >> 8) & 0xFF);
}
int Blue(uint32_t argb) {
    return static_cast<int>(argb & 0xFF);
}

// Each test gets its own world and canvas, fills the canvas through Box, and renders with Draw
// into a renderer of its own.
class RenderTest : public ::testing::Test {
protected:
    World world;
    // The component belongs to the world. A test that destroys the canvas object must not use this
    // pointer again, nor call Box without a parent.
    Canvas* canvas = nullptr;

    void SetUp() override { canvas = &world.CreateObject("Canvas").AddComponent<Canvas>(); }
    // Without a parent the box hangs directly under the fixture's canvas. With one, the position
    // counts from the parent's centre, so {0, 0} puts a child in its middle.
    Object& Box(const char* name, Vec2 position, Vec2 size, Color color, Object* parent = nullptr) {
        Object& o = world.CreateObject(name, parent ? parent : &canvas->GetObject());
        auto& rect = o.AddComponent<UiRect>();
        rect.position = position;
        rect.size = size;
        o.AddComponent<Image>().color = color;
        return o;
    }
    // The world is given the renderer's address, and the tests keep their renderers in local
    // variables. Setting it on each call means that a frame run through here draws into a renderer
    // that still exists.
    void Draw(OffscreenRenderer& r) {
        world.SetRenderer(&r);
        world.Frame(1.0f / 60.0f);
    }
    // The canvas is 1920 x 1080 at a 1920 x 1080 surface: canvas units are pixels.
    static Vec2 At(float x, float y) { return {x - 960.0f, y - 540.0f}; }
};

TEST_F(RenderTest, WritesAPngOfTheAskedSizeAtDesktopAndPhoneShapes) {
    Box("Left", At(300, 300), {200, 200}, {1.0f, 0.2f, 0.3f, 1.0f});
    // This is a reference into the component, so the id set on the next line changes the image
    // that gets drawn. Flat boxes alone would add one colour each and could not reach the count
    // expected below.
    auto& sprite = Box("Core", At(700, 500), {256, 256}, {1, 1, 1, 1}).GetComponent<Image>()->sprite;
    sprite.id = "node_core";
    const std::filesystem::path dir = std::filesystem::path(HB_BINARY_DIR) / "presentation";
    std::filesystem::create_directories(dir);
    for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2340, 1080}, std::pair{1080, 1920}}) {
        OffscreenRenderer r(w, h);
        ASSERT_TRUE(r.Ok());
        Draw(r);
        const auto file = dir / ("size-" + std::to_string(w) + "x" + std::to_string(h) + ".png");
        ASSERT_EQ(r.SavePng(file), std::nullopt);
        // Loading the file back checks the size stored in the PNG itself, not the one the renderer
        // was asked for. The surface belongs to the caller and is freed on each pass.
        SDL_Surface* png = IMG_Load(file.string().c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        EXPECT_EQ(png->w, w);
        EXPECT_EQ(png->h, h);
        SDL_FreeSurface(png);
        std::set<uint32_t> colours;
        // Every seventh pixel in both directions is enough to count colours: at 1920 x 1080 that
        // is 275 x 155 samples.
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7) colours.insert(Rgb(r.Pixel(x, y)));
        EXPECT_GT(colours.size(), 20u) << w << "x" << h;  // the box, the sprite's shades, the clear colour
    }
}

// Renders one line of text alone and returns its lit pixels' pattern.
std::vector<bool> Glyphs(const std::string& s) {
    // A world and a renderer of its own keep everything but this one text out of the picture.
    World world;
    auto& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
    Object& o = world.CreateObject("Text", &canvas.GetObject());
    // The scan below covers x 60 to 1859 and y 440 to 639, which is an area of this size around
    // the picture's centre.
    o.AddComponent<UiRect>().size = {1800.0f, 200.0f};
    auto& text = o.AddComponent<Text>();
    text.text = s;
    text.fontSize = 80.0f;
    text.alignment = TextAlignment::MiddleCenter;
    OffscreenRenderer r(1920, 1080);
    world.SetRenderer(&r);
    world.Frame(0.016f);
    std::vector<bool> lit;
    // Pixels are collected row by row, so two results can be compared place by place. The
    // threshold turns the soft edges of the letters into a plain yes or no.
    for (int y = 440; y < 640; ++y)
        for (int x = 60; x < 1860; ++x) lit.push_back(Green(r.Pixel(x, y)) > 128);
    return lit;
}

// Each string holds three characters. If the font lacked Cyrillic, the two Cyrillic strings would
// come out as the same row of boxes, and the inequalities would fail.
TEST(TextRenderTest, CyrillicDrawsAsGlyphsNotBoxes) {
    const auto cyrillic = Glyphs("ЖЯЙ");
    const auto other = Glyphs("ФЫЩ");
    const auto latin = Glyphs("HEX");
    const auto missing =
        Glyphs("\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBC\xF4\x8F\xBF\xBB");  // three unassigned code points
    auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
    // The inequalities alone are not enough: a string that drew nothing would still differ from
    // one that drew something. These two counts show that there are letters at all.
    EXPECT_GT(count(cyrillic), 1000);
    EXPECT_GT(count(latin), 1000);
    EXPECT_NE(cyrillic, other);    // boxes would be alike
    EXPECT_NE(cyrillic, missing);  // and alike the font's box for a missing glyph
    EXPECT_NE(other, missing);
}

// One white box is redrawn for each row of the table, and a few points inside it are checked for
// being filled or cut away.
TEST_F(RenderTest, FillsCutTheImageFromTheirOrigin) {
    // The meaning of the origin depends on the method: 0 is the left, the bottom and the bottom
    // for horizontal, vertical and radial fills, while the top is 1 for vertical and 2 for radial.
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        // probes relative to the box centre (box 400 x 400), and whether each is lit
        std::vector<std::pair<Vec2, bool>> probes;
    };
    // Probe offsets grow to the right and downwards, and the box reaches 200 each way. A quarter
    // from the right fills offsets 100 to 200, so 150 is lit and -20 is not. Three quarters
    // clockwise from the bottom pass through the lower left, upper left and upper right, leaving
    // the lower right empty.
    const Case cases[] = {
        {"horizontal from the left",
         FillMethod::Horizontal,
         0,
         true,
         0.5f,
         {{{-100, 0}, true}, {{100, 0}, false}}},
        {"horizontal from the right",
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         {{{150, 0}, true}, {{-20, 0}, false}}},
        {"vertical from the bottom",
         FillMethod::Vertical,
         0,
         true,
         0.5f,
         {{{0, 100}, true}, {{0, -100}, false}}},
        {"vertical from the top",
         FillMethod::Vertical,
         1,
         true,
         0.5f,
         {{{0, -100}, true}, {{0, 100}, false}}},
        {"radial from the top, clockwise",
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         {{{100, -100}, true}, {{-100, -100}, false}, {{100, 100}, false}}},
        {"radial from the top, anticlockwise",
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         {{{-100, -100}, true}, {{100, -100}, false}}},
        {"radial from the bottom, three quarters",
         FillMethod::Radial360,
         0,
         true,
         0.75f,
         {{{-100, 100}, true}, {{-100, -100}, true}, {{100, -100}, true}, {{100, 100}, false}}},
    };
    OffscreenRenderer r(1920, 1080);
    Object& box = Box("Fill", At(960, 540), {400, 400}, {1, 1, 1, 1});
    Image& image = *box.GetComponent<Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same image serves all cases, so every fill setting is written each time and nothing
        // carries over from the case before.
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        Draw(r);
        for (const auto& [p, lit] : c.probes) {
            // The box is centred at (960, 540), so adding the offset gives the pixel. The box is
            // white, and a red value of 200 or less counts as cut away.
            const uint32_t px = r.Pixel(static_cast<int>(960 + p.x), static_cast<int>(540 + p.y));
            EXPECT_EQ(Red(px) > 200, lit) << "probe " << p.x << "," << p.y;
        }
    }
}

TEST_F(RenderTest, ChildrenAndLaterSiblingsDrawOnTopAndCanvasesGoByOrder) {
    Object& parent = Box("Parent", At(500, 500), {300, 300}, {1, 0, 0, 1});
    Box("Child", {0, 0}, {100, 100}, {0, 1, 0, 1}, &parent);
    // This box covers x 550 to 849 and the parent x 350 to 649, so they share 550 to 649, where
    // the probe at 620 falls.
    Box("Later", At(700, 500), {300, 300}, {0, 0, 1, 1});  // overlaps the parent's right side
    auto& top = world.CreateObject("Top").AddComponent<Canvas>();
    top.sortingOrder = 5;
    Object& cover = world.CreateObject("Cover", &top.GetObject());
    cover.AddComponent<UiRect>().size = {100, 100};
    cover.GetComponent<UiRect>()->position = At(1500, 500);
    cover.AddComponent<Image>().color = {1, 1, 0, 1};
    Box("Under", At(1500, 500), {300, 300}, {0, 0, 1, 1});  // created later, lower canvas
    OffscreenRenderer r(1920, 1080);
    Draw(r);
    // The child covers 450 to 549 in both directions, so it shows at x = 500, while x = 400 is
    // still the parent alone.
    EXPECT_EQ(Rgb(r.Pixel(500, 500)), 0x00FF00u);
    EXPECT_EQ(Rgb(r.Pixel(400, 500)), 0xFF0000u);
    EXPECT_EQ(Rgb(r.Pixel(620, 500)), 0x0000FFu);
    EXPECT_EQ(Rgb(r.Pixel(1500, 500)), 0xFFFF00u);
}

TEST_F(RenderTest, DisabledButtonsDimAndPressedOnesDarken) {
    Object& normal = Box("Normal", At(400, 500), {200, 200}, {1, 1, 1, 1});
    normal.AddComponent<Button>();
    Object& disabled = Box("Disabled", At(800, 500), {200, 200}, {1, 1, 1, 1});
    disabled.AddComponent<Button>().interactable = false;
    Box("Label", {0, 0}, {50, 50}, {1, 1, 1, 1}, &disabled);
    Object& pressed = Box("Pressed", At(1200, 500), {200, 200}, {1, 1, 1, 1});
    pressed.AddComponent<Button>();
    // The replaced raycaster answers every query with the one button, so the press reaches it
    // without any hit testing.
    world.GetInput().SetUiRaycaster([&](Vec2) { return std::vector<Object*>{&pressed}; });
    // The press is pushed before the only frame of this test, so that frame has to both take it in
    // and draw the darker look.
    world.GetInput().PushPointerDown(0, {1200, 500});
    OffscreenRenderer r(1920, 1080);
    Draw(r);
    // The label covers y 475 to 524 of the disabled button. Reading at y = 450 gets the button's
    // own colour, and y = 500 gets the label's.
    const uint32_t n = r.Pixel(400, 500), d = r.Pixel(800, 450), label = r.Pixel(800, 500),
                   p = r.Pixel(1200, 500);
    EXPECT_EQ(Rgb(n), 0xFFFFFFu);
    EXPECT_LT(Red(d), 180);
    EXPECT_LT(Red(label), 180);  // what lies on a disabled button dims with it
    EXPECT_LT(Red(p), 230);
    // The two looks must stay distinguishable: a pressed button is darker than a normal one but
    // brighter than a disabled one.
    EXPECT_GT(Red(p), Red(d));
}

TEST_F(RenderTest, TheDistortShaderShiftsWhatLiesUnderTheImageInBands) {
    // A vertical white stripe, and over it a transparent distorting image.
    Box("Stripe", At(960, 540), {20, 1080}, {1, 1, 1, 1});
    auto& top = world.CreateObject("Effects").AddComponent<Canvas>();
    // The higher order draws this canvas after the fixture's, so the stripe is already in the
    // picture when the effect shifts what lies beneath it.
    top.sortingOrder = 1;
    Object& overlay = world.CreateObject("Overlay", &top.GetObject());
    overlay.AddComponent<UiRect>().size = {1920, 1080};
    // With alpha 0 the image adds no colour of its own, and a change in the picture comes from its
    // material.
    overlay.AddComponent<Image>().color = {1, 1, 1, 0};
    // It has to be a reference: the SetVector call further down must reach the component's own
    // material, which a copy would not do.
    auto& material = overlay.AddComponent<ImageMaterial>().material;
    material = Material(shaders::kDistort);
    OffscreenRenderer r(1920, 1080);
    Draw(r);
    // The stripe covers x 950 to 969, so column 960 is white wherever a row is unshifted. Stepping
    // by 5 over 1080 rows gives 216 samples, the full count expected first.
    auto stripeRows = [&] {
        int atCentre = 0;
        for (int y = 0; y < 1080; y += 5) atCentre += Red(r.Pixel(960, y)) > 200;
        return atCentre;
    };
    EXPECT_EQ(stripeRows(), 216);
    EXPECT_FALSE(r.Drawer().LastStats().usedTarget);  // offset 0: a plain frame
    material.SetVector("_Params", {0.1f, 0, 0, 0});
    Draw(r);
    EXPECT_TRUE(r.Drawer().LastStats().usedTarget);
    // The smallest shift, 2.6 % of 1920, is about 50 pixels. That is far more than the stripe's
    // half width of 10, so a shifted band leaves the centre column.
    EXPECT_LT(stripeRows(), 30);  // every band moved sideways by 2.6 % to 10 % of the width
    int shifted = 0;
    // Row 20 belongs to one band, which may go either way, so both sides are searched. The stripe
    // is 20 pixels wide, and asking for 15 leaves room for its edges.
    for (int x = 960 + 40; x < 960 + 200; ++x) shifted += Red(r.Pixel(x, 20)) > 200;
    for (int x = 960 - 200; x < 960 - 20; ++x) shifted += Red(r.Pixel(x, 20)) > 200;
    EXPECT_GE(shifted, 15);
}

// Reads the keys inside the frame, as game code does.
class KeyProbe : public Component {
public:
    // Both fields are overwritten on each Update, so the test reads them right after the frame it
    // is interested in.
    bool wDown = false;
    bool wHeld = false;
    void Update() override {
        // GetKeyDown answers for the frame of the press only, while GetKey stays true as long as
        // the key is held.
        wDown = GetWorld().GetInput().GetKeyDown(Key::W);
        wHeld = GetWorld().GetInput().GetKey(Key::W);
    }
};

// Hands out its material on every frame, even with neutral parameters, so leaving the pass out is
// decided by the drawer. The component owns the material, and the pointer is valid as long as it
// lives.
class TestGlitch : public ImageEffect {
public:
    Material material{shaders::kGlitch};
    const Material* OnRenderImage() override { return &material; }
};

TEST_F(RenderTest, TheCameraGlitchSplitsColoursAndTearsBandsOnlyWhenItShows) {
    Object& eye = world.CreateObject("Camera");
    // The size is half the visible height: 2 x 5.4 = 10.8 units over 1080 rows.
    eye.AddComponent<Camera>().orthographicSize = 5.4f;  // 100 pixels per unit
    auto& glitch = eye.AddComponent<TestGlitch>();
    Object& block = world.CreateObject("Block");
    // Without a canvas above it the block is placed by the camera, and covers x 860 to 1059 and y
    // 440 to 639 of the picture.
    block.AddComponent<UiRect>().size = {200.0f, 200.0f};  // 2 x 2 units at the world origin
    block.AddComponent<Image>().color = {1, 1, 1, 1};
    world.Destroy(canvas->GetObject());
    OffscreenRenderer r(1920, 1080);
    Draw(r);
    EXPECT_EQ(Rgb(r.Pixel(960, 540)), 0xFFFFFFu);
    EXPECT_FALSE(r.Drawer().LastStats().usedTarget);  // neutral parameters: no pass

    glitch.material.SetFloat("filterRadius", 3.0f);
    glitch.material.SetVector("direction", {1.0f, 0.0f, 1.0f, 0.0f});
    Draw(r);
    EXPECT_TRUE(r.Drawer().LastStats().usedTarget);
    // 3 x 1080 / 360 = 9 pixels: red to the right of the block's edge, blue to the left.
    const uint32_t rightEdge = r.Pixel(960 + 100 + 4, 540), leftEdge = r.Pixel(960 - 100 - 4, 540);
    // The probes sit 4 pixels outside the block, at x = 1064 and x = 855 or 856 by rounding, well
    // inside the 9 pixel fringe on each side.
    EXPECT_GT(Red(rightEdge), 200);
    EXPECT_LT(Blue(rightEdge), 60);
    EXPECT_GT(Blue(leftEdge), 200);
    EXPECT_LT(Red(leftEdge), 60);

    // The colour split is switched off again so that the next picture shows the mirroring alone.
    glitch.material.SetFloat("filterRadius", 0.0f);
    // 0.6 x 1080 = 648 rows are mirrored, counted from the bottom. Row y moves to 432 + 1079 - y,
    // so the block's rows 440 to 639 land on 872 to 1071 and row 540 is left empty.
    glitch.material.SetFloat("flip_up", 0.6f);  // rows 432 to 1079 show mirrored
    Draw(r);
    EXPECT_NE(Rgb(r.Pixel(960, 540)), 0xFFFFFFu);
    EXPECT_EQ(Rgb(r.Pixel(960, 432 + 1079 - 540)), 0xFFFFFFu);  // where row 540 went
}

TEST(SdlInputTest, FingersAndTheMouseBecomeOnePointerStream) {
    World world;
    Input& input = world.GetInput();
    SdlInput sdl;
    const Vec2 size{1000.0f, 500.0f};
    // SDL reports finger positions as fractions of the window from 0 to 1. Handle scales them by
    // the size: 0.9 and 0.2 become 900 and 100.
    auto finger = [&](Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return sdl.Handle(e, input, size);
    };
    // SDL_MOUSE_TOUCHID marks touch events that SDL makes from the mouse. They drive pointer 0,
    // and real fingers take the ids from 1 upwards.
    EXPECT_TRUE(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f));  // a mouse click
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 7, 100, 0.1f, 0.2f));                // a finger
    EXPECT_TRUE(finger(SDL_FINGERDOWN, 7, 101, 0.9f, 0.2f));                // a second finger
    world.Frame(0.016f);
    EXPECT_TRUE(input.IsPointerDown(0));
    EXPECT_TRUE(input.IsPointerDown(1));
    EXPECT_TRUE(input.IsPointerDown(2));
    // Without an id the position is that of the pointer that acted last, here the second finger.
    EXPECT_EQ(input.GetPointerPosition(), (Vec2{900.0f, 100.0f}));  // drawable pixels
    finger(SDL_FINGERMOTION, 7, 100, 0.2f, 0.4f);
    finger(SDL_FINGERUP, 7, 100, 0.2f, 0.4f);
    world.Frame(0.016f);
    EXPECT_FALSE(input.IsPointerDown(1));
    EXPECT_EQ(input.GetPointerPosition(), (Vec2{200.0f, 200.0f}));
    // Pointer ids are slots, not SDL's finger ids: finger 102 is new, yet becomes pointer 1
    // because finger 100 has lifted.
    finger(SDL_FINGERDOWN, 7, 102, 0.3f, 0.3f);  // takes the freed id
    world.Frame(0.016f);
    EXPECT_TRUE(input.IsPointerDown(1));

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    auto& probe = world.CreateObject("Keys").AddComponent<KeyProbe>();
    // One frame passes between creating the probe and the key event, so the press falls into a
    // frame of its own.
    world.Frame(0.016f);
    EXPECT_TRUE(sdl.Handle(key, input, size));
    world.Frame(0.016f);
    EXPECT_TRUE(probe.wDown);
    key.key.repeat = 1;  // held: no new press
    sdl.Handle(key, input, size);
    world.Frame(0.016f);
    EXPECT_FALSE(probe.wDown);
    EXPECT_TRUE(probe.wHeld);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_u), Key::U);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_F11), Key::F11);
    // A key without a counterpart maps to Unknown.
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_CAPSLOCK), Key::Unknown);
}

TEST(SdlInputTest, AMouseMovingWithNoButtonHeldMovesPointerZeroWithoutPressingIt) {
    // Creating a window needs the video subsystem, and a machine without a driver skips the test.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    // The window is 500 x 250 points and the drawable size passed to Handle is 1000 x 500, so
    // window positions must be doubled.
    SDL_Window* window = SDL_CreateWindow("hover", 0, 0, 500, 250, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    World world;
    Input& input = world.GetInput();
    SdlInput sdl;
    auto motion = [&](int x, int y, Uint32 buttons, Uint32 which) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = x, e.motion.y = y, e.motion.state = buttons, e.motion.which = which;
        // Handle reports the event as taken even for the two motions that must not move the
        // pointer.
        EXPECT_TRUE(sdl.Handle(e, input, {1000.0f, 500.0f}));
        world.Frame(0.016f);
    };
    motion(250, 125, 0, 0);
    EXPECT_EQ(input.GetPointerPosition(), (Vec2{500.0f, 250.0f})) << "window points to drawable pixels";
    EXPECT_FALSE(input.IsPointerDown(0));
    motion(100, 100, SDL_BUTTON_LMASK, 0);  // a drag: its finger events carry it
    motion(50, 50, 0, SDL_TOUCH_MOUSEID);   // a touch's copy of itself
    // Had either motion been used, the pointer would now be at (200, 200) or (100, 100).
    EXPECT_EQ(input.GetPointerPosition(), (Vec2{500.0f, 250.0f}));
    SDL_DestroyWindow(window);
    // SDL counts subsystem starts, so this balances the one made at the top of the test.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace hb
