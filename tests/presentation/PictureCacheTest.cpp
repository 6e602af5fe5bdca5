// The pictures kept between runs: a picture read back is the picture rasterising gives, a
// file that does not fit is rasterised again and written anew, and the folder keeps the
// pictures used last within its budget.

#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/PictureCache.h"
#include "engine/sdl/SpriteLibrary.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// Small enough to be quick, large enough to be kept with the limits below.
constexpr int kW = 160, kH = 90;
constexpr size_t kFileBytes = 24 + kW * kH * 4;

std::vector<uint32_t> Pixels(SDL_Surface* s) {
    std::vector<uint32_t> out;
    if (!s) return out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) +
                                                            static_cast<ptrdiff_t>(y) * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return out;
}

class PictureCacheTest : public ::testing::Test {
protected:
    fs::path folder;
    PictureCache::Limits limits{.minPixels = 100 * 50, .budgetBytes = 1 << 20};

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hexbreach-pictures-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    /// A sprite library of a run that keeps its pictures in `folder`.
    std::unique_ptr<SpriteLibrary> Run() {
        auto sprites = std::make_unique<SpriteLibrary>();
        sprites->KeepPicturesIn(std::make_unique<PictureCache>(folder, limits));
        return sprites;
    }
    fs::path FileOf(const char* id, int w, int h) {
        return PictureCache(folder, limits).FileFor(*SpriteLibrary().SvgSource(id, w, h), w, h);
    }
};

TEST_F(PictureCacheTest, TheNextRunReadsThePixelsRasterisingGave) {
    const std::vector<uint32_t> rasterised = Pixels(SpriteLibrary().Rasterize("hexgrid", kW, kH));
    ASSERT_EQ(rasterised.size(), static_cast<size_t>(kW * kH));
    EXPECT_EQ(Pixels(Run()->Rasterize("hexgrid", kW, kH)), rasterised);  // the run ends: written
    const fs::path file = FileOf("hexgrid", kW, kH);
    ASSERT_EQ(fs::file_size(file), kFileBytes);

    // The next run reads the file: a pixel changed in it shows in the picture.
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(24);
        const uint32_t marked = rasterised[0] ^ 0x00FFFFFFu;
        f.write(reinterpret_cast<const char*>(&marked), 4);
    }
    const std::vector<uint32_t> read = Pixels(Run()->Rasterize("hexgrid", kW, kH));
    ASSERT_EQ(read.size(), rasterised.size());
    EXPECT_EQ(read[0], rasterised[0] ^ 0x00FFFFFFu);
    EXPECT_TRUE(std::equal(read.begin() + 1, read.end(), rasterised.begin() + 1));

    // Another size or another picture has a file of its own; a small one is never kept.
    EXPECT_NE(FileOf("hexgrid", kW + 1, kH), file);
    EXPECT_NE(FileOf("vignette", kW, kH), file);
    Pixels(Run()->Rasterize("button", 40, 20));
    EXPECT_FALSE(fs::exists(FileOf("button", 40, 20)));
}

TEST_F(PictureCacheTest, AFileThatDoesNotFitIsRasterisedAgainAndWrittenAnew) {
    const std::vector<uint32_t> rasterised = Pixels(SpriteLibrary().Rasterize("vignette", kW, kH));
    const fs::path file = FileOf("vignette", kW, kH);
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"cut short", [](std::string& b) { b.resize(b.size() - 1); }},
        {"a byte too many", [](std::string& b) { b.push_back('x'); }},
        {"another format", [](std::string& b) { b[5] = '9'; }},
        {"another picture's check", [](std::string& b) { b[16] ^= 1; }},
        {"another size", [](std::string& b) { b[8] = static_cast<char>(kW - 1); }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    Pixels(Run()->Rasterize("vignette", kW, kH));
    std::string whole;
    {
        std::ifstream in(file, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_EQ(whole.size(), kFileBytes);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = whole;
        c.damage(damaged);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_EQ(Pixels(Run()->Rasterize("vignette", kW, kH)), rasterised);
        EXPECT_EQ(fs::file_size(file), kFileBytes);
    }
}

TEST_F(PictureCacheTest, TheFolderKeepsThePicturesUsedLastWithinItsBudget) {
    limits.budgetBytes = 2 * kFileBytes;  // two pictures
    Pixels(Run()->Rasterize("hexgrid", kW, kH));
    Pixels(Run()->Rasterize("vignette", kW, kH));
    // File times are coarse on some file systems: make the order plain.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(FileOf("hexgrid", kW, kH), past - std::chrono::minutes(1));
    fs::last_write_time(FileOf("vignette", kW, kH), past);
    Pixels(Run()->Rasterize("hexgrid", kW, kH));  // read back: used now
    Pixels(Run()->Rasterize("white", kW, kH));    // a third picture
    EXPECT_TRUE(fs::exists(FileOf("hexgrid", kW, kH)));
    EXPECT_TRUE(fs::exists(FileOf("white", kW, kH)));
    EXPECT_FALSE(fs::exists(FileOf("vignette", kW, kH)));
}

}  // namespace
}  // namespace hb
