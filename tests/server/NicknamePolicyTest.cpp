#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include "net/NicknameRules.h"
#include "server/NicknamePolicy.h"

namespace hb {
namespace {

struct NicknameCase {
    const char* text;
    bool accepted;
    bool nfcChanges = false;  ///< NFC changes the name, so the game leaves its length to the server
};

// Test listings name a case by its text, not by the bytes of its record.
void PrintTo(const NicknameCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class NicknamePolicyCases : public ::testing::TestWithParam<NicknameCase> {};

TEST_P(NicknamePolicyCases, AcceptsExactlyTheAllowedCharactersAndLengths) {
    const auto& c = GetParam();
    EXPECT_EQ(NicknamePolicy::Check(c.text).has_value(), c.accepted) << c.text;
    // The game's own check never refuses what the server takes, and refuses every name here
    // that breaks a rule NFC leaves alone (the decomposed accents are the server's to count).
    EXPECT_EQ(NicknameRules::Check(c.text).broken == NicknameRules::Broken::Nothing,
              c.accepted || c.nfcChanges)
        << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NicknamePolicyCases,
    ::testing::Values(NicknameCase{"Zero_Cool", true}, NicknameCase{"abc", true},
                      NicknameCase{"ab", false},                         // too short
                      NicknameCase{"abcdefghijklmnopqrstuvwx", true},    // 24
                      NicknameCase{"abcdefghijklmnopqrstuvwxy", false},  // 25
                      NicknameCase{"Хакер_01", true},                    // Cyrillic
                      NicknameCase{"ハッカー", true},                    // Katakana
                      NicknameCase{"名前です", true},                    // Han + Hiragana
                      NicknameCase{"e\xCC\x81"
                                   "clair",
                                   true, true},  // combining acute after a letter
                      NicknameCase{"\xCC\x81"
                                   "abc",
                                   false},  // a mark with no letter before it
                      NicknameCase{"1-\xCC\x81"
                                   "ab",
                                   false},  // ... nor after a digit
                      NicknameCase{"x--1_", true}, NicknameCase{"123", true},
                      NicknameCase{"has space", false}, NicknameCase{"semi;colon", false},
                      NicknameCase{"quote'd", false}, NicknameCase{"a'; DROP TABLE players;--", false},
                      NicknameCase{"tab\there", false}, NicknameCase{"new\nline", false},
                      NicknameCase{"\xF0\x9F\x92\x80"
                                   "skull",
                                   false},                              // emoji
                      NicknameCase{"\xD9\xA3\xD9\xA4\xD9\xA5", false},  // Arabic-Indic digits: only 0-9
                      NicknameCase{"bad\xC3"
                                   "(utf8",
                                   false},  // ill-formed UTF-8
                      NicknameCase{"zero\xE2\x80\x8B"
                                   "width",
                                   false},  // zero-width space
                      NicknameCase{"", false}));

TEST(NicknamePolicy, TheGamesCharacterClassesAreICUs) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    ASSERT_TRUE(U_SUCCESS(status));
    int wrong = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        unsigned classes = 0;
        if (U_GET_GC_MASK(c) & U_GC_L_MASK) classes |= NicknameRules::kLetter;
        if (U_GET_GC_MASK(c) & U_GC_M_MASK) classes |= NicknameRules::kMark;
        if (u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) classes |= NicknameRules::kInvisible;
        if (nfc->quickCheck(icu::UnicodeString(c), status) != UNORM_YES)
            classes |= NicknameRules::kNfcChanges;
        if (NicknameRules::ClassesOf(static_cast<char32_t>(c)) != classes && ++wrong <= 5)
            ADD_FAILURE() << "U+" << std::hex << c << ": the game has "
                          << NicknameRules::ClassesOf(static_cast<char32_t>(c)) << ", ICU " << classes
                          << " (run scripts/gen-nickname-characters)";
    }
    EXPECT_EQ(wrong, 0);
}

TEST(NicknamePolicy, LengthCountsCharactersNotBytes) {
    // 24 Cyrillic letters are 48 bytes of UTF-8 and still a valid nickname.
    std::string name;
    for (int i = 0; i < 24; ++i) name += "ж";
    EXPECT_TRUE(NicknamePolicy::Check(name).has_value());
    EXPECT_FALSE(NicknamePolicy::Check(name + "ж").has_value());
}

TEST(NicknamePolicy, KeyIgnoresCaseAndWidthInEveryScript) {
    auto key = [](const char* text) { return NicknamePolicy::Check(text).value().key; };
    EXPECT_EQ(key("Zero_Cool"), key("zero_COOL"));
    EXPECT_EQ(key("Хакер"), key("хАКЕР"));
    EXPECT_EQ(key("ZERO"), key("\xEF\xBC\xBA\xEF\xBC\xA5\xEF\xBC\xB2\xEF\xBC\xAF"));  // fullwidth ＺＥＲＯ
    EXPECT_EQ(key("Stra\xC3\x9F"
                  "e"),
              key("STRASSE"));  // ß folds to ss
    EXPECT_NE(key("Zero_Cool"), key("Zero-Cool"));
}

TEST(NicknamePolicy, DisplayKeepsWhatWasTypedInComposedForm) {
    auto decomposed = NicknamePolicy::Check(
        "e\xCC\x81"
        "clair");
    auto composed = NicknamePolicy::Check(
        "\xC3\xA9"
        "clair");
    ASSERT_TRUE(decomposed && composed);
    EXPECT_EQ(decomposed->display,
              "\xC3\xA9"
              "clair");
    EXPECT_EQ(decomposed->key, composed->key);
    EXPECT_EQ(NicknamePolicy::Check("Zero_Cool")->display, "Zero_Cool");
}

TEST(NicknamePolicy, NothingInvisibleAndLookAlikesShareAKey) {
    const std::string filler = "\xE3\x85\xA4";  // U+3164 HANGUL FILLER, a letter that shows nothing
    for (const std::string& invisible :
         std::vector<std::string>{filler + filler + filler, "ab" + filler, "Ze\xE2\x80\x8Cro",
                                  "Neo\xEF\xB8\x8F", std::string("ab\xC2\xAD") + "c"})
        EXPECT_FALSE(NicknamePolicy::Check(invisible).has_value()) << invisible;
    auto key = [](const std::string& text) { return NicknamePolicy::Check(text).value().key; };
    EXPECT_EQ(key("Zero_Cool"), key("Z\xD0\xB5ro_Cool"));   // Cyrillic e
    EXPECT_EQ(key("paypal"), key("p\xD0\xB0yp\xD0\xB0l"));  // Cyrillic a
    EXPECT_NE(key("Zero_Cool"), key("Acid_Burn"));
}

}  // namespace
}  // namespace hb
