// hexbreach-tool maze must print the very same bytes as it did when these digests were
// taken, for a table of seeds, sizes, counts, modes and formats: a change of the
// generator's containers must not move a single cell, type or connector. When a case
// fails its message gives the new length and digest; renew a line only for a change
// that is meant to change the levels.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hb {
namespace {

const std::string kTool = HB_BINARY_DIR "/tools/hexbreach-tool";

struct Case {
    const char* arguments;  // after "maze"
    size_t bytes;
    uint64_t fnv1a;  // 64-bit FNV-1a of the output
};

// The SVG cases write to a file ("--out" is added by the test).
constexpr Case kCases[] = {
    {"--seed 0 --format json", 4345, 0x96256fb8adea7a3eull},
    {"--seed 0 --format ascii", 644, 0xcbe95213409f9192ull},
    {"--seed 0 --format svg", 10624, 0xe7732aa6cb58a53bull},
    {"--seed 1 --width 1 --height 1 --format json", 144, 0x1ac85d695c2a8535ull},
    {"--seed 1 --width 1 --height 1 --format ascii", 205, 0x67af4f4e99cd7d2bull},
    {"--seed 2 --width 2 --height 1 --security 1 --format json", 245, 0x20c1c7e3bdd607ffull},
    {"--seed 2 --width 2 --height 1 --security 1 --format ascii", 216, 0x75c2d5cf6405b2e3ull},
    {"--seed 42 --width 12 --height 7 --security 2 --security-l2 1 --spider 1 --vuln 2 --vuln-l3 1 "
     "--resource 3 "
     "--resource-l2 1 --format json",
     7775, 0x5aad14af9bf29722ull},
    {"--seed 42 --width 12 --height 7 --security 2 --security-l2 1 --spider 1 --vuln 2 --vuln-l3 1 "
     "--resource 3 "
     "--resource-l2 1 --format svg",
     17923, 0x5c090bc27896c5f1ull},
    {"--seed 7 --width 30 --height 20 --security 5 --security-l3 2 --vampire 2 --vuln 4 --vuln-l2 2 "
     "--resource 6 "
     "--resource-l3 2 --format json",
     61841, 0x40ad068bff4a85b2ull},
    {"--seed 7 --width 30 --height 20 --security 5 --security-l3 2 --vampire 2 --vuln 4 --vuln-l2 2 "
     "--resource 6 "
     "--resource-l3 2 --format ascii",
     6033, 0xd1c98e31c050d363ull},
    // More nodes asked for than the maze holds.
    {"--seed 18446744073709551615 --width 17 --height 9 --security 40 --vuln 30 --resource 30 --format json",
     14665, 0xca935b4e05bb75d0ull},
    {"--seed 18446744073709551615 --width 17 --height 9 --security 40 --vuln 30 --resource 30 --format ascii",
     1627, 0x9fad226f8247d3d6ull},
    {"--seed 123456789 --width 100 --height 60 --security 40 --vuln 30 --resource 50 --spider 5 --vampire 5 "
     "--format json",
     648165, 0xefdf8013435b61f0ull},
    {"--seed 123456789 --width 100 --height 60 --security 40 --vuln 30 --resource 50 --spider 5 --vampire 5 "
     "--format svg",
     1360804, 0xd054e7d82ebcc545ull},
    // The largest levels the game makes: 50,000 cells.
    {"--seed 3 --width 250 --height 200 --security 300 --vuln 200 --resource 300 --spider 20 --vampire 20 "
     "--format json",
     5660090, 0x3711d8d70ae31db8ull},
    {"--seed 3 --width 250 --height 200 --security 300 --vuln 200 --resource 300 --spider 20 --vampire 20 "
     "--format ascii",
     481811, 0x18033624756b0b57ull},
    {"--mode survival --seed 5 --evidence 3 --security 1 --format json", 2407, 0x99d3dbd0d48565aeull},
    {"--mode survival --seed 5 --evidence 3 --security 1 --format svg", 6165, 0x7dc2f87ef3083cf6ull},
    {"--mode survival --seed 11 --width 40 --height 24 --evidence 6 --security 4 --security-l2 2 --vuln 3 "
     "--resource 5 --format json",
     98585, 0x97d63c56025a3179ull},
    {"--mode survival --seed 11 --width 40 --height 24 --evidence 6 --security 4 --security-l2 2 --vuln 3 "
     "--resource 5 --format ascii",
     9083, 0xb2f98c1cc03f1770ull},
    {"--mode survival --seed 3 --width 250 --height 200 --evidence 50 --security 100 --format json", 5658820,
     0x4be0b9892e9ff224ull},
};

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string Run(const std::string& arguments) {
    std::string out;
    FILE* pipe = popen((kTool + " maze " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 65536> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

std::string Output(const std::string& arguments) {
    if (arguments.find("--format svg") == std::string::npos) return Run(arguments);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "hexbreach-maze-golden.svg";
    Run(arguments + " --out " + file.string());
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return text;
}

TEST(MazeOutputGolden, SameBytesForTheTableOfSeedsSizesAndModes) {
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << "hexbreach-tool is not built";
    for (const Case& c : kCases) {
        const std::string out = Output(c.arguments);
        char digest[32];
        std::snprintf(digest, sizeof digest, "0x%016llxull", static_cast<unsigned long long>(Fnv1a(out)));
        EXPECT_TRUE(out.size() == c.bytes && Fnv1a(out) == c.fnv1a)
            << c.arguments << "\n  now " << out.size() << " bytes, " << digest;
    }
}

}  // namespace
}  // namespace hb
