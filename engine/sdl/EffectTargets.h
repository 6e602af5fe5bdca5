#pragma once
// EffectTargets: what the screen-effect passes need to read the picture back. A frame
// with a pass is drawn into `Frame()`; a pass copies what it reads into a second target
// and draws its result back over the frame (the glitch uses a third for its middle
// step); at the end the frame goes to the real output. The targets follow the output's
// size. The displacement maps of the glitch are read once per texture id, as one value
// per row.
//
// Engine-internal: only engine/sdl uses it.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdl/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace hb {

class Material;
class SpriteLibrary;

class EffectTargets {
public:
    EffectTargets(SDL_Renderer* renderer, SpriteLibrary& sprites) : renderer_(renderer), sprites_(sprites) {}
    ~EffectTargets();
    EffectTargets(const EffectTargets&) = delete;
    EffectTargets& operator=(const EffectTargets&) = delete;

    /// Makes the targets `w` x `h` and draws into the frame target from now on; false
    /// (and nothing changed) when the renderer cannot make targets.
    bool Begin(int w, int h);
    /// Sends the frame to `output` (the target that was current before Begin).
    void End(SDL_Texture* output);

    /// The camera glitch over everything drawn so far.
    void Glitch(const Material& m);
    /// What lies under `area` shifted in bands by `offset` x its width.
    void Distort(PixelRect area, float offset);

private:
    const std::vector<unsigned char>& DisplacementRows(const std::string& id);

    SDL_Renderer* renderer_;
    SpriteLibrary& sprites_;
    SDL_Texture* frame_ = nullptr;  // the frame, while effects need to read it back
    SDL_Texture* copy_ = nullptr;   // what an effect reads
    SDL_Texture* temp_ = nullptr;   // the glitch's middle step
    int w_ = 0;
    int h_ = 0;
    std::vector<std::pair<std::string, std::vector<unsigned char>>> displacementRows_;
};

}  // namespace hb
