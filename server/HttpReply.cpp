/*
 * Turns a rule's reply, or a refusal made outside the rules, into the bytes of an HTTP/1.1
 * response. Envelope, Refusal and BarePlayer fill in an HttpReply; ToWire then reads it, adds the
 * headers that depend on the connection and lays out the head. Refusal builds a RuleReply first
 * and passes it through Envelope, so both kinds of answer share one JSON shape.
 */
#include "server/HttpReply.h"

#include <algorithm>
#include <boost/beast/http/status.hpp>
#include <charconv>

#include "server/AsciiText.h"
#include "server/GameRules.h"
#include "server/ReplyWriter.h"

namespace hb {

namespace {

// Codes without a case of their own, such as 405 or 500, get the general error word.
std::string_view WordForHttpStatus(int code) {
    switch (code) {
        case 400:
            return status::kBadRequest;
        case 401:
            return status::kUnauthorized;
        case 404:
            return status::kNotFound;
        case 413:
        case 431:
            return status::kPayloadTooLarge;
        case 429:
            return status::kRateLimited;
        case 503:
            return status::kUnavailable;
        default:
            return status::kError;
    }
}

}  // namespace

HttpReply HttpReply::Envelope(const RuleReply& r) {
    HttpReply reply;
    reply.code = r.httpStatus;
    reply.word = r.status;
    reply.detail = r.detail;
    reply.contentType = "application/json";
    reply.body = ReplyWriter::Envelope(r);
    return reply;
}

HttpReply HttpReply::Refusal(int code, std::string_view detail) {
    return Envelope(Refuse(code, WordForHttpStatus(code), std::string(detail)));
}

HttpReply HttpReply::BarePlayer(const RuleReply& r) {
    HttpReply reply;
    reply.code = r.httpStatus;
    reply.word = r.status;
    reply.detail = r.detail;
    // The record decides here, not the status: a reply without a player keeps its own code and
    // goes out with an empty body.
    if (r.player) {
        reply.contentType = "application/json";
        reply.body = ReplyWriter::Player(*r.player);
    } else {
        reply.contentType = "text/plain";
    }
    return reply;
}

HttpReply::Wire HttpReply::ToWire(bool keepAlive, bool headRequest, int keepAliveSeconds) const {
    // A copy, so the reply stays unchanged. Its views may point at locals below, which must live
    // until the head is written.
    std::vector<std::pair<std::string_view, std::string_view>> all = headers;
    // The pointer is tested, not the size, so an empty kept file still takes precedence over
    // `body`.
    const std::string_view content = keptBody.data() != nullptr ? keptBody : std::string_view(body);
    // A 64-bit size has at most 20 digits, so the conversion cannot run out of room and `ec` needs
    // no check.
    char length[24];
    auto [lengthEnd, ec] = std::to_chars(length, length + sizeof length, content.size());
    // A 304 has no content, and its length would have to be the full reply's.
    if (code != 304)
        all.emplace_back("Content-Length", std::string_view(length, static_cast<size_t>(lengthEnd - length)));
    if (!contentType.empty()) all.emplace_back("Content-Type", contentType);
    if (headRequest) all.emplace_back("Accept-Ranges", "bytes");
    // Declared outside the branch because the header list holds only a view of it.
    std::string keepAliveValue;
    if (keepAlive) {
        keepAliveValue = "timeout=" + std::to_string(keepAliveSeconds) + ", max=100000";
        all.emplace_back("Keep-Alive", keepAliveValue);
    } else {
        all.emplace_back("Connection", "close");
    }
    // Stable, so headers that share a name keep the order they were added in.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return ascii::LessNoCase(a.first, b.first); });

    Wire wire;
    std::string& out = wire.head;
    out.reserve(256);
    out += "HTTP/1.1 ";
    out += std::to_string(code);
    out += ' ';
    auto reason = boost::beast::http::obsolete_reason(static_cast<boost::beast::http::status>(code));
    out.append(reason.data(), reason.size());
    out += "\r\n";
    for (const auto& [name, value] : all) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    out += "\r\n";
    // Content-Length above was taken from `content`, so a HEAD reply still announces the size a
    // GET would send.
    if (!headRequest && code != 304) wire.body = content;
    return wire;
}

}  // namespace hb
