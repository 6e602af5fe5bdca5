#pragma once
// The game's HTTP client: GET and url-encoded form POST, carried out on a small pool of
// worker threads, completed on the main thread.
//
//   client.Get("http://127.0.0.1:3030/topten", Ref<Component>(this),
//              [](const HttpResponse& r) { ... runs on the main thread, next frame ... });
//
// Several requests are on the wire at once (HttpClientOptions::workers), so one slow
// reply holds its own request only, and answers complete in the order they arrive.
// POSTs, which change what the server keeps, are sent one after another in the order
// they were made: a POST leaves only when the one before it has ended. A completion is
// posted to the MainThreadQueue the client was made with and delivered at the start of
// a frame, only if the owner component still exists; a request whose owner has gone is
// still sent, its answer is dropped.
//
// Addresses are full URLs: "http://host:port/path?query" (https too). Connections
// to a host are kept alive between requests and reused, the most recently used first.
//
// Every request ends within HttpClientOptions::requestTimeout of being made, answered
// or not: a reply still arriving then (a server trickling it out a byte at a time) is
// cut off, and a request still waiting for a worker then is not sent. The connect and
// read time-outs bound each connection attempt and each read within that. Any time-out
// is a network error like any other.
//
// A server may close a kept-alive connection without having said so in its reply. A GET
// lost that way (the connection dies before any byte of the answer) is sent once more on
// a new connection; a POST is not, since the server may have acted on it.
//
// A reply body longer than HttpClientOptions::maxReplyBytes is not read past the limit:
// the connection is dropped and the request ends as a network error that says so.
//
// Shutdown (or the destructor) stops the workers: requests still queued are dropped,
// those on the wire are cut off, and no callback is called after Shutdown returns
// (nor for anything posted but not yet delivered); requests made after Shutdown are
// dropped. The client must be shut down before its MainThreadQueue (its World) is
// destroyed. Shutdown waits for a connection attempt in progress (at most the
// connection timeout); a reply being read is cut off at once.
//
// A server may close a connection at any moment (an idle keep-alive connection, a server
// stopping) while a worker writes a request on it. Making a client sets the process to
// ignore SIGPIPE, so that write fails as a network error instead of ending the game; every
// write to a closed pipe or socket in the process then fails with EPIPE.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Ref.h"

namespace hb {

class Component;
class MainThreadQueue;

struct HttpResponse {
    bool isNetworkError = false;  ///< the exchange did not complete (refused, timed out, cut off, bad URL)
    bool isHttpError = false;     ///< a reply came with status 400 or above
    int status = 0;               ///< HTTP status; 0 on a network error
    std::string error;            ///< what went wrong, empty on success
    std::string body;             ///< reply body (also for HTTP errors); empty on a network error
};

/// Name/value pairs, in order: form fields or extra request headers.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpClientOptions {
    std::chrono::milliseconds connectionTimeout{5000};
    std::chrono::milliseconds readTimeout{15000};
    std::chrono::milliseconds writeTimeout{15000};
    /// From the moment a request is made to its last byte of reply.
    std::chrono::milliseconds requestTimeout{20000};
    /// Longest reply body read (every reply of the game server is a few kilobytes).
    size_t maxReplyBytes = size_t{4} << 20;
    /// Requests on the wire at once (at least 1).
    size_t workers = 4;
};

class HttpClient {
public:
    /// Starts the workers. The newest client is the current one until it is destroyed.
    explicit HttpClient(MainThreadQueue& completions, HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The current client (main thread). Must not be called when none exists.
    static HttpClient& Current();

    /// Queues a GET. `headers` are sent as given (for example "Authorization").
    void Get(std::string url, Ref<Component> owner, HttpCallback onDone, HttpFields headers = {});
    /// Queues a POST of `fields` as an application/x-www-form-urlencoded body.
    void PostForm(std::string url, const HttpFields& fields, Ref<Component> owner, HttpCallback onDone,
                  HttpFields headers = {});

    /// Stops the workers and joins them (see the file comment). Idempotent.
    void Shutdown();

    /// Requests queued or on the wire (not yet posted back).
    size_t PendingCount() const;

    /// "a=1&b=x+y": bytes other than A-Z a-z 0-9 - . _ ~ as %XX, spaces as '+'.
    static std::string EncodeForm(const HttpFields& fields);

private:
    struct State;
    std::shared_ptr<State> state_;
    HttpClient* previous_ = nullptr;
};

}  // namespace hb
