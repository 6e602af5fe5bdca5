#pragma once
// PictureCache: large rasterised pictures kept on disk between runs, so that a start does
// not rasterise again what its first screen shows (each backdrop of a 720p window takes
// tens of milliseconds to rasterise, a 7 MB file a few to read).
//
// A picture is found by the digest of its SVG text, its size and the rasteriser's version;
// its file holds the ARGB8888 pixels rasterising gave, so a picture read back is the very
// picture. Files are written on a worker thread through a temporary and a rename, and the
// folder keeps the pictures used last within a byte budget. A file that does not read back
// whole (cut short, another version, another size) is a miss, and is written again.
//
// Engine-internal: only engine/sdl uses it (the window's sprite library). The browser keeps
// no cache (its data folder is copied to the page's storage with every save).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

struct SDL_Surface;

namespace hb {

class PictureCache {
public:
    struct Limits {
        /// Pictures smaller than this rasterise about as fast as they read: not kept.
        int minPixels = 256 * 256;
        /// The folder's size after a write, at most (the pictures used last stay).
        uintmax_t budgetBytes = 96ull << 20;
    };

    explicit PictureCache(std::filesystem::path folder);
    PictureCache(std::filesystem::path folder, Limits limits);
    /// Finishes the writes still queued (a start right after must find them).
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// Whether a picture of `w` x `h` pixels is worth keeping.
    bool Keeps(int w, int h) const;
    /// A new ARGB8888 surface (the caller frees it) with the pixels kept for `svg` at
    /// `w` x `h`, or nullptr when none are kept.
    SDL_Surface* Load(std::string_view svg, int w, int h);
    /// Keeps a copy of `picture` (ARGB8888, rasterised from `svg` at its size); the file is
    /// written later, on a worker thread. Pictures that Keeps refuses are ignored.
    void Store(std::string_view svg, const SDL_Surface& picture);
    /// Waits until every stored picture is on disk.
    void Flush();

    /// The file a picture is kept in (exposed for tests).
    std::filesystem::path FileFor(std::string_view svg, int w, int h) const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace hb
