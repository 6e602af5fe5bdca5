#include "engine/sdl/SceneDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/sdl/ImageEffect.h"
#include "engine/sdl/ImageMaterial.h"
#include "engine/sdl/PostProcess.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace hb {

namespace {

constexpr float kPixelsPerUnit = 100.0f;
constexpr float kPi = 3.14159265358979f;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Pressed and disabled looks of a button, applied to it and everything under it.
constexpr Color kPressedTint{0.72f, 0.72f, 0.72f, 1.0f};
constexpr Color kDisabledTint{0.42f, 0.45f, 0.5f, 0.6f};

}  // namespace

/// How the world maps onto the screen: the main camera, or a default view.
struct SceneDrawer::View {
    Vec3 eye;
    float unitsPerPixel = 0.01f;
    float w = 0.0f;
    float h = 0.0f;
    Vec2 ToScreen(float x, float y) const {
        return {w * 0.5f + (x - eye.x) / unitsPerPixel, h * 0.5f - (y - eye.y) / unitsPerPixel};
    }
};

/// An element's box on the screen: point (a, b) of the unit square, a from left (-1) to
/// right (1) and b from the picture's top (-1) to its bottom (1), is c + ax * a + ay * b.
struct SceneDrawer::Quad {
    Vec2 c;
    Vec2 ax;
    Vec2 ay;
    Vec2 At(float a, float b) const { return {c.x + ax.x * a + ay.x * b, c.y + ax.y * a + ay.y * b}; }
    /// At() of texture coordinates u, v in [0, 1].
    Vec2 Uv(float u, float v) const { return At(u * 2.0f - 1.0f, v * 2.0f - 1.0f); }
    bool AxisAligned() const { return ax.y == 0.0f && ay.x == 0.0f && ax.x >= 0.0f && ay.y >= 0.0f; }
    float Width() const { return 2.0f * std::hypot(ax.x, ax.y); }
    float Height() const { return 2.0f * std::hypot(ay.x, ay.y); }
    void Bounds(float& x0, float& y0, float& x1, float& y1) const {
        const float ex = std::abs(ax.x) + std::abs(ay.x);
        const float ey = std::abs(ax.y) + std::abs(ay.y);
        x0 = c.x - ex;
        x1 = c.x + ex;
        y0 = c.y - ey;
        y1 = c.y + ey;
    }
};

/// What a frame issued, for the benchmark's bare loop.
struct SceneDrawer::Recording {
    struct Copy {
        SDL_Texture* texture = nullptr;
        SDL_Color color{};
        SDL_Rect src{};
        SDL_FRect dst{};
        std::vector<SDL_Vertex> vertices;  // geometry when not empty
        std::vector<int> indices;
    };
    SDL_Color clear{};
    std::vector<Copy> copies;
    bool active = false;
};

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts)
    : renderer_(renderer), cache_(std::make_unique<TextureCache>(renderer, sprites, fonts)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneDrawer::RecordNextDraw() { recordNext_ = true; }

size_t SceneDrawer::RecordedCount() const { return recording_ ? recording_->copies.size() : 0; }

bool SceneDrawer::ReplayRecording() {
    if (!recording_) return false;
    const SDL_Color bg = recording_->clear;
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    for (const Recording::Copy& c : recording_->copies) {
        if (c.vertices.empty()) {
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_RenderCopyF(renderer_, c.texture, &c.src, &c.dst);
        } else {
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
            SDL_RenderGeometry(renderer_, c.texture, c.vertices.data(), static_cast<int>(c.vertices.size()),
                               c.indices.data(), static_cast<int>(c.indices.size()));
        }
    }
    return true;
}

SceneDrawer::~SceneDrawer() {
    cache_.reset();
    for (SDL_Texture* t : {frame_, copy_, temp_})
        if (t) SDL_DestroyTexture(t);
}

void SceneDrawer::EnsureTargets(int w, int h) {
    if (frame_ && targetW_ == w && targetH_ == h) return;
    for (SDL_Texture** t : {&frame_, &copy_, &temp_}) {
        if (*t) SDL_DestroyTexture(*t);
        *t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    }
    targetW_ = w;
    targetH_ = h;
}

const std::vector<unsigned char>& SceneDrawer::DisplacementRows(const std::string& id) {
    for (auto& [key, rows] : displacementRows_)
        if (key == id) return rows;
    std::vector<unsigned char> rows;
    if (SDL_Surface* s = cache_->Sprites().Rasterize(id, 4, 128)) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            rows.push_back(static_cast<unsigned char>((px[0] >> 16) & 0xFFu));
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    displacementRows_.emplace_back(id, std::move(rows));
    return displacementRows_.back().second;
}

void SceneDrawer::Draw(World& world, int w, int h) {
    stats_ = {};
    screenW_ = w;
    screenH_ = h;
    const Vec2 screen{static_cast<float>(w), static_cast<float>(h)};

    std::vector<Object*> roots = world.RootObjects();
    std::vector<Canvas*> canvases;
    std::vector<Object*> worldRoots;
    for (Object* o : roots) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            canvas->SetScreenSize(screen);
            if (o->IsActiveSelf()) canvases.push_back(canvas);
        } else if (o->IsActiveSelf()) {
            worldRoots.push_back(o);
        }
    }

    View view;
    view.w = screen.x;
    view.h = screen.y;
    const Material* glitch = nullptr;
    if (Camera* camera = Camera::Main(world)) {
        camera->screenSize = screen;
        view.eye = camera->GetObject().GetWorldPosition();
        view.unitsPerPixel = std::max(camera->UnitsPerPixel(), 1e-6f);
        for (auto* effect : camera->GetObject().GetComponents<ImageEffect>())
            if (effect->IsActiveAndEnabled())
                if (const Material* m = effect->OnRenderImage()) glitch = m;
    } else {
        view.unitsPerPixel = 10.0f / std::max(screen.y, 1.0f);
    }
    const bool glitchVisible = glitch && postprocess::GlitchIsVisible(*glitch, screen.y);

    // The button under a pointer that is down draws pressed.
    pressed_ = nullptr;
    Input& input = world.GetInput();
    for (int id = 0; id < 11 && !pressed_; ++id) {
        if (!input.IsPointerDown(id)) continue;
        auto hits = input.RaycastUi(input.GetPointerPosition());
        for (Object* o = hits.empty() ? nullptr : hits.front(); o; o = o->GetParent())
            if (o->GetComponent<Button>()) {
                pressed_ = o;
                break;
            }
    }

    // Effects read the picture back, so they draw into a target; plain frames do not.
    bool distortion = false;
    for (Canvas* canvas : canvases) {
        for (ImageMaterial* m : canvas->GetObject().GetComponentsInChildren<ImageMaterial>(false)) {
            if (m->IsActiveAndEnabled() && m->material.Shader() == shaders::kDistort &&
                m->material.GetVector("_Params").x != 0.0f)
                distortion = true;
        }
    }
    SDL_Texture* output = SDL_GetRenderTarget(renderer_);
    drawingToTarget_ = glitchVisible || distortion;
    if (drawingToTarget_) {
        EnsureTargets(w, h);
        drawingToTarget_ = frame_ && copy_ && temp_;
    }
    stats_.usedTarget = drawingToTarget_;
    if (drawingToTarget_) SDL_SetRenderTarget(renderer_, frame_);

    const SDL_Color bg = ToSdl(clearColor);
    if (recordNext_) {
        recording_ = std::make_unique<Recording>();
        recording_->clear = bg;
        recording_->active = true;
        recordNext_ = false;
    } else if (recording_) {
        recording_->active = false;
    }
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);

    auto byOrder = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetObject().GetSerial() < b->GetObject().GetSerial();
    };
    // Canvases below order 0 are backdrops: they lie behind the world, in the camera's image.
    std::stable_sort(canvases.begin(), canvases.end(), byOrder);
    size_t firstFront = 0;
    while (firstFront < canvases.size() && canvases[firstFront]->sortingOrder < 0)
        DrawUiObject(canvases[firstFront++]->GetObject(), Color{});
    canvases.erase(canvases.begin(), canvases.begin() + static_cast<std::ptrdiff_t>(firstFront));

    for (Object* root : worldRoots) DrawWorldObject(*root, view, Color{}, canvases);

    if (glitchVisible && drawingToTarget_) {
        SDL_SetRenderTarget(renderer_, copy_);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, frame_);
        const std::vector<unsigned char>* rows = nullptr;
        if (auto tex = glitch->GetTexture("_DispTex")) rows = &DisplacementRows(*tex);
        postprocess::Glitch(renderer_, copy_, temp_, rows && !rows->empty() ? rows->data() : nullptr,
                            rows ? static_cast<int>(rows->size()) : 0, *glitch, w, h);
    }

    std::stable_sort(canvases.begin(), canvases.end(), byOrder);
    for (Canvas* canvas : canvases) {
        canvas->SetScreenSize(screen);
        DrawUiObject(canvas->GetObject(), Color{});
    }

    if (drawingToTarget_) {
        SDL_SetRenderTarget(renderer_, output);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_BLEND);
        drawingToTarget_ = false;
    }
    cache_->EndFrame();
}

void SceneDrawer::DrawWorldObject(Object& o, const View& v, Color tint, std::vector<Canvas*>& canvases) {
    if (!o.IsActiveSelf()) return;
    if (auto* canvas = o.GetComponent<Canvas>()) {
        canvases.push_back(canvas);
        return;
    }
    const auto& components = o.GetAllComponents();
    bool drawable = false;
    for (const auto& c : components) {
        if (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const Text*>(c.get()) ||
            dynamic_cast<const Slider*>(c.get())) {
            drawable = true;
            break;
        }
    }
    if (drawable) {
        const Vec3 p = o.GetWorldPosition();
        const Vec3 s = o.GetWorldScale();
        const float turn = o.GetWorldRotationZ() * kPi / 180.0f;
        Vec2 size;
        if (auto* rect = o.GetComponent<UiRect>()) {
            size = rect->size * (1.0f / kPixelsPerUnit);
        } else if (auto* img = o.GetComponent<Image>(); img && img->sprite.IsSet()) {
            size = cache_->Sprites().WorldUnits(img->sprite.id);
        }
        const float hx = size.x * 0.5f * s.x;
        const float hy = size.y * 0.5f * s.y;
        const float cs = std::cos(turn), sn = std::sin(turn);
        Quad q;
        q.c = v.ToScreen(p.x, p.y);
        // World x axis (turned) and the picture's downward axis (world -y, turned), in pixels.
        q.ax = {cs * hx / v.unitsPerPixel, -sn * hx / v.unitsPerPixel};
        q.ay = {sn * hy / v.unitsPerPixel, cs * hy / v.unitsPerPixel};
        float x0, y0, x1, y1;
        q.Bounds(x0, y0, x1, y1);
        const float margin = 64.0f;  // texts may reach past their box
        if (x1 < -margin || y1 < -margin || x0 > v.w + margin || y0 > v.h + margin) {
            ++stats_.culled;
        } else {
            // World texts and rects are sized like the canvas, at 100 units per world unit.
            DrawParts(o, q, std::abs(s.y) / (v.unitsPerPixel * kPixelsPerUnit), true, tint);
        }
    }
    for (Object* child : o.GetChildren()) DrawWorldObject(*child, v, tint, canvases);
}

void SceneDrawer::DrawUiObject(Object& o, Color tint) {
    if (!o.IsActiveSelf()) return;
    if (auto* button = o.GetComponent<Button>(); button && button->IsEnabled()) {
        if (!button->interactable) tint = Mul(tint, kDisabledTint);
        else if (&o == pressed_) tint = Mul(tint, kPressedTint);
    }
    if (auto* rect = o.GetComponent<UiRect>(); rect && !o.GetComponent<Canvas>()) {
        const UiBox box = rect->ScreenBox();
        const Vec2 acc = rect->AccumulatedScale();
        Quad q;
        q.c = box.center;
        if (&o == pressed_) q.c.y += 2.0f;
        q.ax = {(acc.x < 0.0f ? -0.5f : 0.5f) * box.size.x, 0.0f};
        q.ay = {0.0f, (acc.y < 0.0f ? -0.5f : 0.5f) * box.size.y};
        const Canvas* canvas = rect->GetCanvas();
        const float textScale = (canvas ? canvas->ScaleFactor() : 1.0f) * std::abs(acc.y);
        float x0, y0, x1, y1;
        q.Bounds(x0, y0, x1, y1);
        if (x1 < 0.0f || y1 < 0.0f || x0 > static_cast<float>(screenW_) || y0 > static_cast<float>(screenH_)) {
            ++stats_.culled;
        } else {
            if (drawingToTarget_)
                if (auto* m = o.GetComponent<ImageMaterial>(); m && m->IsEnabled() &&
                                                               m->material.Shader() == shaders::kDistort) {
                    const float x = m->material.GetVector("_Params").x;
                    if (x != 0.0f) ApplyDistortion(o, q, x);
                }
            DrawParts(o, q, textScale, false, tint);
        }
    }
    for (Object* child : o.GetChildren()) DrawUiObject(*child, tint);
}

void SceneDrawer::ApplyDistortion(Object&, const Quad& q, float offset) {
    float x0, y0, x1, y1;
    q.Bounds(x0, y0, x1, y1);
    SDL_Rect area{static_cast<int>(std::max(0.0f, x0)), static_cast<int>(std::max(0.0f, y0)), 0, 0};
    area.w = static_cast<int>(std::min(static_cast<float>(screenW_), x1)) - area.x;
    area.h = static_cast<int>(std::min(static_cast<float>(screenH_), y1)) - area.y;
    if (area.w <= 0 || area.h <= 0) return;
    SDL_SetRenderTarget(renderer_, copy_);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, &area, &area);
    SDL_SetRenderTarget(renderer_, frame_);
    postprocess::Distort(renderer_, copy_, area, offset);
}

void SceneDrawer::DrawParts(Object& o, const Quad& q, float textScale, bool world, Color tint) {
    const Image* image = nullptr;
    const Slider* slider = nullptr;
    const Text* text = nullptr;
    for (const auto& c : o.GetAllComponents()) {
        if (!c->IsEnabled()) continue;
        if (!image)
            if (auto* i = dynamic_cast<const Image*>(c.get())) image = i;
        if (!slider)
            if (auto* s = dynamic_cast<const Slider*>(c.get())) slider = s;
        if (!text)
            if (auto* t = dynamic_cast<const Text*>(c.get())) text = t;
    }
    if (slider) {
        DrawSlider(*slider, image, q, tint);
    } else if (image) {
        DrawImage(*image, q, tint);
    }
    if (text) DrawText(*text, q, textScale, world, tint);
}

void SceneDrawer::DrawTexturedQuad(SDL_Texture* tex, int tw, int th, const Quad& q, float u0, float v0, float u1,
                                   float v1, Color c) {
    const SDL_Color col = ToSdl(c);
    if (col.a == 0) return;
    ++stats_.images;
    if (q.AxisAligned()) {
        const Vec2 a = q.Uv(u0, v0);
        const Vec2 b = q.Uv(u1, v1);
        SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(th))), 0, 0};
        src.w = std::max(1, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y);
        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(tex, col.a);
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
        if (recording_ && recording_->active) recording_->copies.push_back({tex, col, src, dst, {}, {}});
        return;
    }
    SDL_Vertex vx[4];
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = q.Uv(us[i], vs[i]);
        vx[i].position = {p.x, p.y};
        vx[i].color = col;
        vx[i].tex_coord = {us[i], vs[i]};
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, vx, 4, idx, 6);
    if (recording_ && recording_->active)
        recording_->copies.push_back({tex, col, {}, {}, std::vector<SDL_Vertex>(vx, vx + 4), std::vector<int>(idx, idx + 6)});
}

void SceneDrawer::DrawRadial(SDL_Texture* tex, const Quad& q, const Image& img, float amount, Color c) {
    const SDL_Color col = ToSdl(c);
    if (col.a == 0) return;
    ++stats_.images;
    // Angles in the picture's own plane, y up: where the sweep starts, and which way it goes.
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStart[std::clamp(img.fillOrigin, 0, 3)];
    const float sweep = amount * 360.0f * (img.fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    for (int k = -6; k <= 6; ++k) {
        // Corners of the square, so the cut follows its edges exactly.
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        const float rel = sweep != 0.0f ? (corner - start) / sweep : -1.0f;
        if (rel > 0.0f && rel < 1.0f) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    std::sort(angles.begin(), angles.end(), [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    std::vector<SDL_Vertex> vx;
    vx.reserve(angles.size() + 1);
    auto vertex = [&](float u, float v) {
        const Vec2 p = q.Uv(u, v);
        vx.push_back(SDL_Vertex{{p.x, p.y}, col, {u, v}});
    };
    vertex(0.5f, 0.5f);
    for (float a : angles) {
        const float r = a * kPi / 180.0f;
        const float dx = std::cos(r), dy = std::sin(r);
        const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        vertex(0.5f + dx * t, 0.5f - dy * t);
    }
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < vx.size(); ++i) idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderGeometry(renderer_, tex, vx.data(), static_cast<int>(vx.size()), idx.data(), static_cast<int>(idx.size()));
    if (recording_ && recording_->active) recording_->copies.push_back({tex, col, {}, {}, vx, idx});
}

void SceneDrawer::DrawImage(const Image& img, const Quad& box, Color tint) {
    const Color c = Mul(img.color, tint);
    const float fill = img.FillAmount();
    if (c.a <= 0.002f || fill <= 0.0f) return;
    const TextureCache::Entry* e = nullptr;
    Quad q = box;
    if (img.sprite.IsSet()) {
        if (img.preserveAspect) {
            Vec2 natural = img.sprite.size;
            if (natural.x <= 0.0f || natural.y <= 0.0f) natural = cache_->Sprites().NaturalSize(img.sprite.id);
            if (natural.x > 0.0f && natural.y > 0.0f) {
                const float bw = box.Width(), bh = box.Height();
                const float k = std::min(bw / natural.x, bh / natural.y);
                if (bw > 0.0f && bh > 0.0f) {
                    q.ax = q.ax * (natural.x * k / bw);
                    q.ay = q.ay * (natural.y * k / bh);
                }
            }
        }
        e = cache_->Sprite(img.sprite.id, q.Width(), q.Height());
    }
    if (!e) e = cache_->White();
    if (!e) return;
    if (fill >= 1.0f) {
        DrawTexturedQuad(e->texture, e->w, e->h, q, 0.0f, 0.0f, 1.0f, 1.0f, c);
        return;
    }
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            if (img.fillOrigin == 1) DrawTexturedQuad(e->texture, e->w, e->h, q, 1.0f - fill, 0.0f, 1.0f, 1.0f, c);
            else DrawTexturedQuad(e->texture, e->w, e->h, q, 0.0f, 0.0f, fill, 1.0f, c);
            break;
        case FillMethod::Vertical:
            if (img.fillOrigin == 1) DrawTexturedQuad(e->texture, e->w, e->h, q, 0.0f, 0.0f, 1.0f, fill, c);
            else DrawTexturedQuad(e->texture, e->w, e->h, q, 0.0f, 1.0f - fill, 1.0f, 1.0f, c);
            break;
        case FillMethod::Radial360: DrawRadial(e->texture, q, img, fill, c); break;
    }
}

void SceneDrawer::DrawSlider(const Slider& s, const Image* look, const Quad& q, Color tint) {
    const Color fillColor = Mul(look ? look->color : Color{0.13f, 0.9f, 1.0f, 1.0f}, tint);
    const TextureCache::Entry* white = cache_->White();
    if (!white) return;
    // Track: a dark well with a rim in the fill's colour.
    const Color rim{fillColor.r * 0.55f, fillColor.g * 0.55f, fillColor.b * 0.55f, fillColor.a};
    DrawTexturedQuad(white->texture, white->w, white->h, q, 0.0f, 0.0f, 1.0f, 1.0f, rim);
    const float bw = std::max(q.Width(), 1.0f), bh = std::max(q.Height(), 1.0f);
    const float border = std::clamp(bh * 0.08f, 1.0f, 3.0f);
    const float iu = border / bw, iv = border / bh;
    DrawTexturedQuad(white->texture, white->w, white->h, q, iu, iv, 1.0f - iu, 1.0f - iv,
                     Mul(Color{0.025f, 0.05f, 0.09f, 0.95f}, Color{1, 1, 1, tint.a}));
    const float value = s.NormalizedValue();
    const float range = s.MaxValue() - s.MinValue();
    const float pad = border * 2.0f;
    const float pu = pad / bw, pv = pad / bh;
    const float inner = 1.0f - 2.0f * pu;
    const bool segmented = range >= 1.0f && range <= 40.0f && std::abs(range - std::round(range)) < 1e-3f &&
                           bw / range >= 8.0f;
    if (segmented) {
        // One cell per point, like a terminal's block meter.
        const int n = static_cast<int>(std::lround(range));
        const int lit = static_cast<int>(std::floor(value * static_cast<float>(n) + 1e-3f));
        const float gap = std::min(4.0f, bw / static_cast<float>(n) * 0.2f) / bw;
        for (int i = 0; i < n; ++i) {
            const float a = pu + inner * static_cast<float>(i) / static_cast<float>(n);
            const float b = pu + inner * static_cast<float>(i + 1) / static_cast<float>(n) - gap;
            const Color cell = i < lit ? fillColor : Color{fillColor.r, fillColor.g, fillColor.b, fillColor.a * 0.12f};
            DrawTexturedQuad(white->texture, white->w, white->h, q, a, pv, b, 1.0f - pv, cell);
        }
    } else if (value > 0.0f) {
        DrawTexturedQuad(white->texture, white->w, white->h, q, pu, pv, pu + inner * value, 1.0f - pv, fillColor);
    }
}

void SceneDrawer::DrawText(const Text& t, const Quad& q, float textScale, bool world, Color tint) {
    if (t.text.empty()) return;
    const Color c = Mul(t.color, tint);
    if (c.a <= 0.002f) return;
    const int px = static_cast<int>(std::lround(t.fontSize * textScale));
    if (px < 5) return;
    float x0, y0, x1, y1;
    q.Bounds(x0, y0, x1, y1);
    const float bw = x1 - x0, bh = y1 - y0;
    const int col = static_cast<int>(t.alignment) % 3;
    const int row = static_cast<int>(t.alignment) / 3;
    const auto align = col == 0 ? TextureCache::Align::Left : col == 1 ? TextureCache::Align::Center
                                                                       : TextureCache::Align::Right;
    // Only text with room to break is wrapped: a lone figure never splits.
    const bool canBreak = t.text.find_first_of(" \n") != std::string::npos;
    const int wrap = (t.wrap && canBreak && bw >= 1.0f) ? static_cast<int>(bw) : 0;
    const bool bold = world || t.fontSize >= 40.0f;
    const TextureCache::Entry* e = cache_->Text(t.text, px, bold, wrap, align, world);
    if (!e) return;
    ++stats_.texts;
    const float w = static_cast<float>(e->w), h = static_cast<float>(e->h);
    const float x = col == 0 ? x0 : col == 1 ? (x0 + x1 - w) * 0.5f : x1 - w;
    const float y = row == 0 ? y0 : row == 1 ? (y0 + y1 - h) * 0.5f : y1 - h;
    (void)bh;
    SDL_FRect dst{std::floor(x), std::floor(y), w, h};
    const SDL_Color sc = ToSdl(c);
    SDL_SetTextureColorMod(e->texture, sc.r, sc.g, sc.b);
    SDL_SetTextureAlphaMod(e->texture, sc.a);
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
    if (recording_ && recording_->active)
        recording_->copies.push_back({e->texture, sc, {0, 0, e->w, e->h}, dst, {}, {}});
}

}  // namespace hb
