/*
 * Stores rasterised pictures as files named by a digest of their source, size and SDL_image
 * version, and reads them back as SDL surfaces. Store copies the pixels on the calling thread and
 * hands the bytes to a worker, which writes the file and then trims the folder to its budget. Load
 * runs on the calling thread and treats a mismatch of any kind as a miss. The folder and limits
 * are fixed at construction, so both threads can read them.
 */
#include "engine/sdl/PictureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/platform/Worker.h"

namespace hb {

namespace {

constexpr char kMagic[8] = {'H', 'B', 'P', 'I', 'C', '1', 0, 0};
constexpr const char* kExtension = ".pic";

struct Header {
    char magic[8];
    uint32_t width;
    uint32_t height;
    uint64_t check;  ///< a second digest of what the name digests: a name's collision is a miss
};
// The struct is written and read as raw bytes, so its layout is the file format: 8 + 4 + 4 + 8
// bytes with no padding.
static_assert(sizeof(Header) == 24);

// FNV-1a over the picture's source, its size and the rasteriser's version: a new SDL_image
// may rasterise the same text differently.
uint64_t Digest(uint64_t basis, std::string_view svg, int w, int h) {
    uint64_t x = basis;
    auto mix = [&x](const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) x = (x ^ p[i]) * 0x100000001b3ull;
    };
    // The version of the library loaded at run time, not that of the headers compiled against,
    // since the loaded one does the rasterising.
    const SDL_version* image = IMG_Linked_Version();
    const unsigned char version[3] = {image->major, image->minor, image->patch};
    const uint32_t size[2] = {static_cast<uint32_t>(w), static_cast<uint32_t>(h)};
    mix(svg.data(), svg.size());
    mix(size, sizeof size);
    mix(version, sizeof version);
    return x;
}
uint64_t NameDigest(std::string_view svg, int w, int h) {
    return Digest(0xcbf29ce484222325ull, svg, w, h);
}
uint64_t CheckDigest(std::string_view svg, int w, int h) {
    // Another starting value over the same input gives a digest that differs from the one in the
    // file's name.
    return Digest(0x84222325cbf29ce4ull ^ svg.size(), svg, w, h);
}

}  // namespace

struct PictureCache::State {
    std::filesystem::path folder;
    Limits limits;
    std::unique_ptr<Worker> writer;  // made by the first store: most runs only read

    // Worker thread: the pictures used last stay, the others go until the folder fits.
    void Trim() const {
        std::error_code ec;
        std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::directory_entry>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == kExtension && entry.is_regular_file(ec))
                files.emplace_back(entry.last_write_time(ec), entry);
        // Newest first, so the running total below reaches the budget at the oldest pictures.
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        uintmax_t total = 0;
        for (const auto& [when, entry] : files) {
            total += entry.file_size(ec);
            // Removed files still count in the total, so once the budget is passed the older ones
            // go too: with a budget of 96 and sizes 40, 40, 30 and 5, the totals are 40, 80, 110
            // and 115, and the last two files are removed.
            if (total > limits.budgetBytes) std::filesystem::remove(entry.path(), ec);
        }
    }
};

PictureCache::PictureCache(std::filesystem::path folder) : PictureCache(std::move(folder), Limits{}) {}

PictureCache::PictureCache(std::filesystem::path folder, Limits limits) : s_(std::make_unique<State>()) {
    s_->folder = std::move(folder);
    s_->limits = limits;
}

PictureCache::~PictureCache() {
    // Queued jobs hold a plain pointer to State, so they must finish before it is destroyed.
    Flush();
}

bool PictureCache::Keeps(int w, int h) const {
    // Widened before multiplying, so large sizes do not overflow int. A picture over the whole
    // budget is refused because the trim after its own write would remove it at once.
    return w > 0 && h > 0 && static_cast<int64_t>(w) * h >= s_->limits.minPixels &&
           static_cast<uintmax_t>(w) * static_cast<uintmax_t>(h) * 4 <= s_->limits.budgetBytes;
}

std::filesystem::path PictureCache::FileFor(std::string_view svg, int w, int h) const {
    char name[32];
    // 16 hex digits, the extension and the terminator take 21 of the 32 characters.
    std::snprintf(name, sizeof name, "%016llx%s", static_cast<unsigned long long>(NameDigest(svg, w, h)),
                  kExtension);
    return s_->folder / name;
}

SDL_Surface* PictureCache::Load(std::string_view svg, int w, int h) {
    if (!Keeps(w, h)) return nullptr;
    const std::filesystem::path file = FileFor(svg, w, h);
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> open(std::fopen(file.c_str(), "rb"), &std::fclose);
    std::FILE* f = open.get();
    if (!f) return nullptr;
    Header header{};
    SDL_Surface* s = nullptr;
    // The checks run in order and stop at the first failure, so no surface is allocated for a file
    // that does not match.
    const bool fits = std::fread(&header, sizeof header, 1, f) == 1 &&
                      std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
                      header.width == static_cast<uint32_t>(w) && header.height == static_cast<uint32_t>(h) &&
                      header.check == CheckDigest(svg, w, h);
    if (fits) s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool whole = s != nullptr;
    const size_t row = static_cast<size_t>(w) * 4;
    // SDL may pad rows. When the pitch equals the packed row, one read fills the surface;
    // otherwise each row is read to its own place and the padding is skipped.
    if (whole && static_cast<size_t>(s->pitch) == row) {
        whole = std::fread(s->pixels, row * static_cast<size_t>(h), 1, f) == 1;
    } else {
        for (int y = 0; whole && y < h; ++y)
            whole =
                std::fread(static_cast<char*>(s->pixels) + static_cast<size_t>(y) * s->pitch, row, 1, f) == 1;
    }
    whole = whole && std::fgetc(f) == EOF;  // nothing after the pixels either
    if (!whole) {
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    // Used now: the trim keeps it over the pictures not used since.
    std::error_code ec;
    // An error here is ignored: the picture is still good, it just keeps its older place in the
    // trim order.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ec);
    return s;
}

void PictureCache::Store(std::string_view svg, const SDL_Surface& picture) {
    // The file has no field for the pixel format, so only the one format Load creates may be
    // written.
    if (!picture.format || picture.format->format != SDL_PIXELFORMAT_ARGB8888) return;
    const int w = picture.w, h = picture.h;
    if (!Keeps(w, h)) return;
    const Header header{
        {kMagic[0], kMagic[1], kMagic[2], kMagic[3], kMagic[4], kMagic[5], kMagic[6], kMagic[7]},
        static_cast<uint32_t>(w),
        static_cast<uint32_t>(h),
        CheckDigest(svg, w, h)};
    const size_t row = static_cast<size_t>(w) * 4;
    std::string bytes(sizeof header + row * static_cast<size_t>(h), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    // Rows are packed without the surface's padding, as Load expects. The caller may free the
    // picture once Store returns, because the job owns this copy.
    for (int y = 0; y < h; ++y)
        std::memcpy(bytes.data() + sizeof header + static_cast<size_t>(y) * row,
                    static_cast<const char*>(picture.pixels) + static_cast<size_t>(y) * picture.pitch, row);
    if (!s_->writer) s_->writer = std::make_unique<Worker>();
    s_->writer->Post([state = s_.get(), file = FileFor(svg, w, h), bytes = std::move(bytes)] {
        // A failed write is logged and skips the trim; the next Load of that picture is then an
        // ordinary miss.
        if (auto error = Files::WriteTextAtomic(file, bytes)) {
            Log::Error("picture cache: " + *error);
            return;
        }
        state->Trim();
    });
}

void PictureCache::Flush() {
    if (!s_->writer) return;
    std::promise<void> done;
    std::future<void> written = done.get_future();
    // A marker job behind the earlier stores: it relies on the worker running jobs in the order
    // posted. Failed writes count as finished too, so returning does not prove that each file
    // exists. The job refers to a local, hence the wait before leaving.
    s_->writer->Post([&done] { done.set_value(); });
    written.wait();
}

}  // namespace hb
