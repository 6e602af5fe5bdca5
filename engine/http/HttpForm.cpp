/*
 * Builds a form body in a single pass, escaping names and values alike and adding the separators
 * itself, so an '&' inside a value becomes %26 and cannot split a field.
 */
#include "engine/http/HttpClient.h"

#include <string>
#include <string_view>

// The form encoding, the same on every platform (HttpClient.cpp and web/WebHttpClient.cpp send).

namespace hb {

std::string HttpClient::EncodeForm(const HttpFields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto encode = [&](std::string_view text) {
        // Unsigned, so that bytes from 0x80 up give a kHex index of 0 to 15: 0xC3 has halves 12
        // and 3 and becomes %C3.
        for (unsigned char c : text) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '.' || c == '_' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else if (c == ' ') {
                out.push_back('+');
            } else {
                out.push_back('%');
                out.push_back(kHex[c >> 4]);
                out.push_back(kHex[c & 0x0F]);
            }
        }
    };
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out.push_back('&');
        encode(fields[i].first);
        out.push_back('=');
        encode(fields[i].second);
    }
    return out;
}

}  // namespace hb
