// The game's own check of a nickname, before the server sees it: which rule a name breaks
// and the character that breaks it. That it agrees with the server's check, and that its
// character classes are ICU's, is tested with the server (tests/server/NicknamePolicyTest).

#include <gtest/gtest.h>

#include <string>

#include "net/NicknameRules.h"

namespace hb {
namespace {

using NicknameRules::Broken;

TEST(NicknameRules, NamesTheFirstRuleANameBreaksAndTheCharacterThatBreaksIt) {
    struct Case {
        const char* name;
        Broken broken;
        const char* character;
    };
    const Case cases[] = {
        {"Zero_Cool", Broken::Nothing, ""},
        {"Хакер_01", Broken::Nothing, ""},
        {"名前です", Broken::Nothing, ""},
        {"x--1_", Broken::Nothing, ""},
        {"abcdefghijklmnopqrstuvwx", Broken::Nothing, ""},  // 24
        {"ab", Broken::Length, ""},
        {"", Broken::Length, ""},
        {"abcdefghijklmnopqrstuvwxy", Broken::Length, ""},  // 25
        {"жжжжжжжжжжжжжжжжжжжжжжжжж", Broken::Length, ""},  // 25 letters, 50 bytes
        {"Neo!", Broken::Character, "!"},
        {"has space", Broken::Character, " "},
        {"a'; DROP TABLE players;--", Broken::Character, "'"},
        {"\xF0\x9F\x92\x80skull", Broken::Character, "\xF0\x9F\x92\x80"},  // an emoji
        {"\xD9\xA3\xD9\xA4\xD9\xA5", Broken::Character, "\xD9\xA3"},       // Arabic-Indic digits: only 0-9
        {"a!", Broken::Character, "!"},                                    // characters before length
        {"bad\xC3(utf8", Broken::Character, ""},                           // ill-formed UTF-8
        {"zero\xE2\x80\x8Bwidth", Broken::Invisible, ""},                  // zero-width space
        {"\xE3\x85\xA4\xE3\x85\xA4\xE3\x85\xA4", Broken::Invisible,
         ""},  // Hangul fillers: letters that show nothing
        {"ab\xC2\xAD"
         "c",
         Broken::Invisible, ""},  // soft hyphen
        {"\xE0\xA4\xBE"
         "abc",
         Broken::LoneMark, "\xE0\xA4\xBE"},  // a vowel sign with no letter before it
        {"1-\xCC\x81"
         "ab",
         Broken::LoneMark, "\xCC\x81"},  // an accent after a digit
        // NFC composes e + U+0301 into é: the count is the server's to tell.
        {"e\xCC\x81"
         "clair",
         Broken::Nothing, ""},
        {"e\xCC\x81", Broken::Nothing, ""},
    };
    for (const Case& c : cases) {
        const NicknameRules::Verdict v = NicknameRules::Check(c.name);
        EXPECT_EQ(v.broken, c.broken) << c.name;
        EXPECT_EQ(v.character, c.character) << c.name;
    }
}

}  // namespace
}  // namespace hb
