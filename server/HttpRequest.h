#pragma once
// One request as the routes see it, once the connection has read it whole: the path
// decoded, the query string apart, and the two headers a route reads. The views point into
// the connection's copy of the request and live as long as the request is being answered.

#include <chrono>
#include <string>
#include <string_view>

namespace hb {

struct HttpRequest {
    std::string_view method;          ///< as sent: "GET", "HEAD", "POST", ...
    std::string path;                 ///< percent-decoded, without the query string
    std::string_view query;           ///< what followed "?", undecoded
    bool head = false;                ///< a HEAD request: the reply goes without its body
    std::string_view contentType;     ///< the first Content-Type header's value, or empty
    std::string_view authorization;   ///< the first Authorization header's value, or empty
    std::string_view acceptEncoding;  ///< the first Accept-Encoding header's value, or empty
    std::string_view ifNoneMatch;     ///< the first If-None-Match header's value, or empty
    std::string_view body;
    std::string_view remote;                        ///< the client's address
    std::chrono::steady_clock::time_point start{};  ///< when its first byte was read
    /// When its headers were complete: the time the rate limit charges it at (a client that
    /// holds a request back after its first byte gains nothing by it).
    std::chrono::steady_clock::time_point arrived{};
};

}  // namespace hb
