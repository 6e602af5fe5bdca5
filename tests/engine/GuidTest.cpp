/*
 * Checks the text form of Guid, its parser and its link to the engine's random source. New ids are
 * examined character by character, parsed text is compared with its bytes and its printed form,
 * and malformed strings must be refused. Reseeding Random must repeat the same ids, so the last
 * test changes state shared by the whole program.
 */
#include "engine/Guid.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/Random.h"

namespace hb {
namespace {

TEST(GuidTest, NewIsVersion4InCanonicalLowerCaseForm) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const Guid id = Guid::New();
        const std::string text = id.ToString();
        // 32 hex digits and four dashes.
        ASSERT_EQ(text.size(), 36u);
        for (size_t p = 0; p < text.size(); ++p) {
            if (p == 8 || p == 13 || p == 18 || p == 23)
                ASSERT_EQ(text[p], '-');
            else
                ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(text[p])) ||
                            (text[p] >= 'a' && text[p] <= 'f'))
                    << text;
        }
        // The first digit of the third group holds the version; the first digit of the fourth
        // holds the variant, whose top bits 10 leave only 8, 9, a and b.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_FALSE(id.IsEmpty());
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(GuidTest, ParseRoundTripsAndAcceptsUpperCase) {
    const Guid id = Guid::New();
    EXPECT_EQ(Guid::Parse(id.ToString()), id);
    const auto parsed = Guid::Parse("0123ABCD-89ef-4a5B-8c6d-FEDCBA987654");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToString(), "0123abcd-89ef-4a5b-8c6d-fedcba987654");
    // Bytes follow the order of the text: the first pair, 01, is byte 0 and the last pair, 54, is
    // byte 15.
    EXPECT_EQ(parsed->bytes[0], 0x01);
    EXPECT_EQ(parsed->bytes[15], 0x54);
}

TEST(GuidTest, ParseRejectsMalformedText) {
    // Several of these are exactly 36 characters long, such as the braced one and the one with a
    // leading space, so a length check alone would let them through.
    for (const char* bad : {"", "0123abcd89ef4a5b8c6dfedcba987654", "0123abcd-89ef-4a5b-8c6d-fedcba98765",
                            "0123abcd-89ef-4a5b-8c6d-fedcba9876544", "0123abcd_89ef-4a5b-8c6d-fedcba987654",
                            "0123abcd-89ef-4a5b-8c6d-fedcba98765g", "{0123abcd-89ef-4a5b-8c6d-fedcba9876}",
                            "0123abc-d89ef-4a5b-8c6d-fedcba987654", " 123abcd-89ef-4a5b-8c6d-fedcba987654"})
        EXPECT_FALSE(Guid::Parse(bad)) << bad;
}

TEST(GuidTest, EmptyIdAndSeededReproduction) {
    const Guid empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid::Parse(empty.ToString()), empty);

    Random::Seed(2024);
    const Guid a = Guid::New(), b = Guid::New();
    Random::Seed(2024);
    EXPECT_EQ(Guid::New(), a);
    EXPECT_EQ(Guid::New(), b);
    EXPECT_NE(a, b);
    // Random is shared, so the fixed seed is replaced here to keep later tests from drawing the
    // same sequence.
    Random::SeedFromClock();
}

}  // namespace
}  // namespace hb
