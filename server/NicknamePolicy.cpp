#include "server/NicknamePolicy.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <vector>

namespace hb {

namespace {

bool IsLetter(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_L_MASK) != 0;
}
bool IsMark(UChar32 c) {
    return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}
bool IsAsciiDigit(UChar32 c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<Nickname> NicknamePolicy::Check(std::string_view text) {
    // Four bytes per character is the most UTF-8 needs; anything longer is refused unread.
    if (text.empty() || text.size() > static_cast<size_t>(kMaxLength) * 4 * 2) return std::nullopt;

    UErrorCode status = U_ZERO_ERROR;
    std::vector<UChar> units(text.size() + 1);
    int32_t length = 0;
    u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;  // ill-formed UTF-8 (or an embedded NUL)
    icu::UnicodeString typed(units.data(), length);

    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString display = nfc->normalize(typed, status);
    if (U_FAILURE(status)) return std::nullopt;

    int count = 0;
    bool afterLetter = false;
    for (int32_t i = 0; i < display.length(); i = display.moveIndex32(i, 1)) {
        UChar32 c = display.char32At(i);
        if (c == 0) return std::nullopt;
        if (IsLetter(c)) {
            afterLetter = true;
        } else if (IsMark(c)) {
            if (!afterLetter) return std::nullopt;  // a mark belongs to the letter before it
        } else if (IsAsciiDigit(c) || c == '_' || c == '-') {
            afterLetter = false;
        } else {
            return std::nullopt;
        }
        ++count;
    }
    if (count < kMinLength || count > kMaxLength) return std::nullopt;

    icu::UnicodeString key = fold->normalize(display, status);
    if (U_FAILURE(status)) return std::nullopt;
    Nickname out;
    display.toUTF8String(out.display);
    key.toUTF8String(out.key);
    return out;
}

}  // namespace hb
