#pragma once
// What a hacker nickname may be, as the game server judges it (server/NicknamePolicy): 3 to
// 24 characters, each a letter of any script (with the combining marks that follow a
// letter), a digit 0-9, "_" or "-", and nothing invisible. The game checks a name by these
// rules before it sends it, so the player learns the rule at once and the server hears only
// names that can pass. The server's answer stays the last word: it counts characters after
// NFC and folds look-alike names into one (ICU's confusable skeleton), which the game cannot.
//
// The character classes come from ICU through scripts/gen-nickname-characters
// (NicknameCharacters.cpp); the server's tests compare them with ICU.

#include <cstdint>
#include <string>
#include <string_view>

namespace hb::NicknameRules {

inline constexpr int kMinLength = 3;
inline constexpr int kMaxLength = 24;

/// Classes of a code point, as masks.
enum CharacterClass : unsigned {
    kLetter = 1,      ///< general category L
    kMark = 2,        ///< general category M
    kInvisible = 4,   ///< Default_Ignorable_Code_Point
    kNfcChanges = 8,  ///< NFC may change it (quick check not "yes")
};
struct CharacterRange {
    char32_t first, last;
    unsigned classes;
};
extern const CharacterRange kCharacterRanges[];  ///< sorted, not overlapping
extern const int kCharacterRangeCount;

/// The classes of `c` (0 for a digit, "_", a space, punctuation, ...).
unsigned ClassesOf(char32_t c);

/// The rule a name breaks.
enum class Broken {
    Nothing,    ///< passes what the game can check (the server may still refuse it)
    Length,     ///< fewer than 3 or more than 24 characters
    Character,  ///< a character that is no letter, mark, digit 0-9, "_" or "-"
    Invisible,  ///< a character that shows nothing (or a NUL)
    LoneMark,   ///< a combining mark that does not follow a letter
};
struct Verdict {
    Broken broken = Broken::Nothing;
    std::string character;  ///< the character that breaks a Character rule, in UTF-8
};

/// The first rule `name` (UTF-8) breaks, in the order the server checks them: the characters
/// from the first, then the length. Ill-formed UTF-8 breaks the Character rule. Only what NFC
/// cannot change is judged: the length of a name with a character NFC may change, and a
/// character NFC would replace, are left to the server (Nothing).
Verdict Check(std::string_view name);

}  // namespace hb::NicknameRules
