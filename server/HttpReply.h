#pragma once
// What a request is answered with, and the one place its bytes are made: the status line,
// the headers in alphabetical order (what the game's server has always sent) and the body,
// which a HEAD request does not get. The JSON texts of the game's records come from
// ReplyWriter.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hb {

struct RuleReply;

struct HttpReply {
    int code = 200;
    std::string_view contentType{};  ///< no Content-Type header when empty
    std::string body{};
    /// A body that outlives the reply (a file of the game's web build, which the server keeps
    /// for its whole run), sent instead of `body` when it is set: no copy per request.
    std::string_view keptBody{};
    /// The route's own headers (Cache-Control, Retry-After, ...); the server's constant texts.
    std::vector<std::pair<std::string_view, std::string_view>> headers{};
    // For the request log, never sent: the status word and, for refusals, why.
    std::string_view word{};
    std::string detail{};

    /// A rule's reply as the ServerResponseDTO envelope, with the rule's HTTP status.
    static HttpReply Envelope(const RuleReply& reply);
    /// A refusal no rule made (a limit, the rate limit, no such route, a fault): the envelope
    /// with the status word of `code`.
    static HttpReply Refusal(int code, std::string_view detail = {});
    /// The random enemy's reply: the bare player record, or an empty text body when the rule
    /// found nobody (the game reads that as "no enemy").
    static HttpReply BarePlayer(const RuleReply& reply);

    struct Wire {
        std::string head;       ///< status line and headers, up to the blank line
        std::string_view body;  ///< the body, or nothing for a HEAD request
    };
    /// The bytes to send. `keepAlive` says the connection stays open (a Keep-Alive header
    /// with `keepAliveSeconds`) or closes after this reply (Connection: close). The result's
    /// body points into this reply, which must outlive it.
    Wire ToWire(bool keepAlive, bool headRequest, int keepAliveSeconds) const;

    /// The interim reply to "Expect: 100-continue", sent before the body is read.
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
};

}  // namespace hb
