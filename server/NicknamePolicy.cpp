#include "server/NicknamePolicy.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>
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

/// Characters that show nothing: the default-ignorable ones (zero-width joiners, variation
/// selectors, the Hangul fillers that count as letters) would let a blank or a
/// look-alike name through.
bool IsInvisible(UChar32 c) {
    return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

/// ICU's confusable skeleton of `text`: two names that look alike have the same one
/// ("Zero_Cool" with a Cyrillic "е", "ZER0_C00L"). Empty when ICU cannot tell.
std::string Skeleton(const std::string& text) {
    static USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* c = uspoof_open(&status);
        return U_SUCCESS(status) ? c : nullptr;
    }();
    if (!checker) return {};
    std::string out(text.size() * 4 + 16, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uspoof_getSkeletonUTF8(checker, 0, text.data(), static_cast<int32_t>(text.size()),
                                            out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(length) + 1, '\0');
        status = U_ZERO_ERROR;
        length = uspoof_getSkeletonUTF8(checker, 0, text.data(), static_cast<int32_t>(text.size()),
                                        out.data(), static_cast<int32_t>(out.size()), &status);
    }
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(length));
    return out;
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
        if (c == 0 || IsInvisible(c)) return std::nullopt;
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

    icu::UnicodeString folded = fold->normalize(display, status);
    if (U_FAILURE(status)) return std::nullopt;
    // Folding drops what does not count; what is left must still make a name.
    if (folded.countChar32() < kMinLength) return std::nullopt;
    std::string foldedText;
    folded.toUTF8String(foldedText);
    Nickname out;
    display.toUTF8String(out.display);
    // Skeletons keep case ("0" looks like "O"): fold once more so case never splits a name.
    std::string skeleton = Skeleton(foldedText);
    if (skeleton.empty()) return std::nullopt;
    icu::UnicodeString key = fold->normalize(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status)) return std::nullopt;
    key.toUTF8String(out.key);
    return out;
}

}  // namespace hb
