// Fuzzes the server's reading of a request form: the url-encoded body is split and decoded
// by the HTTP library exactly as a request's would be, then every field is read the strict
// way the routes read them. Nothing may crash, and whatever is accepted must obey the rules
// (numbers inside their range and written in plain decimal; a field sent twice refused).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <httplib.h>

#include "server/FormReader.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool PlainDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);

    const char* names[] = {"nickname",       "id",         "attackerId", "defenderId", "userId", "abilityId",
                           "currencyStolen", "difficulty", "isVictory",  "level"};
    hb::FormReader form(params);
    for (const char* name : names) {
        const size_t copies = params.count(name);
        auto text = form.Text(name);
        Check(text.has_value() == (copies == 1));
        if (auto v = form.Int(name, 0, 1000000)) {
            Check(*v >= 0 && *v <= 1000000);
            Check(copies == 1 && PlainDecimal(params.find(name)->second));
        }
        if (auto v = form.Int(name, -5, 5)) Check(*v >= -5 && *v <= 5);
        (void)form.Bool(name);
    }
    if (form.Ok()) Check(form.Problem().empty());

    // The path numbers ("getUser/<id>") go through the same strict reader.
    if (auto v = hb::ParseStrictInt(body, 1, 2147483647)) {
        Check(*v >= 1);
        Check(PlainDecimal(body));
    }
    return 0;
}
