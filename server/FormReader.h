#pragma once
// Strict reading of url-encoded form fields and path numbers. A number is decimal digits
// only (a leading "-" only where negatives are allowed); no sign "+", no spaces, no
// fraction, nothing out of range. A field sent twice is refused rather than guessed at.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hb {

/// `text` as an integer in [min, max], or nullopt.
std::optional<int> ParseStrictInt(std::string_view text, int min, int max);

/// %XX escapes decoded (and "+" as a space when `plusIsSpace`); a broken escape stays as sent.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

class FormReader {
public:
    using Fields = std::multimap<std::string, std::string>;
    explicit FormReader(const Fields& fields) : fields_(fields) {}

    /// The field's only value; nullopt (and the reader fails) when it is missing or repeated.
    std::optional<std::string_view> Text(std::string_view name);
    std::optional<int> Int(std::string_view name, int min, int max);
    /// "True" or "False", exactly as the game sends them; any other spelling fails.
    std::optional<bool> Bool(std::string_view name);

    bool Ok() const { return problem_.empty(); }
    /// The first field that failed and why, for the request log (never a field's value).
    const std::string& Problem() const { return problem_; }

private:
    void Fail(std::string_view name, std::string_view why);

    const Fields& fields_;
    std::string problem_;
};

/// Splits a url-encoded form into `fields`, keeping every pair: a field sent twice, even
/// with the same value, is there twice for FormReader to refuse.
void ParseFormFields(std::string_view text, FormReader::Fields& fields);

}  // namespace hb
