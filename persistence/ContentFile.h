#pragma once
// Reading one content file for the loader and the validator: the text, parsed,
// with every failure turned into a ContentError that names the file (and, for
// malformed JSON, the line and column where parsing stopped).

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Json.h"
#include "persistence/ContentError.h"

namespace hb {

namespace ContentFile {

/// The file's JSON object, or nullopt with an error added (missing, unreadable,
/// malformed, or not an object).
std::optional<Json> ReadObject(const std::filesystem::path& file, ContentErrors& errors);

/// Parses `text`; on failure `error` says where ("malformed JSON at line 3, column 7: ...").
std::optional<Json> Parse(const std::string& text, std::string& error);

/// "integer", "string", "array", ... for messages.
const char* TypeName(const Json& value);

/// Reports members of `actual` that `expected` (a default record written as JSON) does
/// not have, and members whose JSON type differs. A null in `expected` stands for a
/// single reference: an integer id or null is accepted there.
void CheckMembers(const Json& actual, const Json& expected, const std::string& file,
                  const std::string& record, ContentErrors& errors);

}  // namespace ContentFile

}  // namespace hb
