#pragma once
// The game's HTTP client: GET and url-encoded form POST, carried out on one worker
// thread, completed on the main thread.
//
//   client.Get("http://127.0.0.1:3030/topten", Ref<Component>(this),
//              [](const HttpResponse& r) { ... runs on the main thread, next frame ... });
//
// Requests are sent one after another in the order they were made (one worker, one
// queue), so they also complete in that order. A completion is posted to the
// MainThreadQueue the client was made with and delivered at the start of a frame,
// only if the owner component still exists; a request whose owner has gone is
// still sent, its answer is dropped.
//
// Addresses are full URLs: "http://host:port/path?query" (https too). Connections
// to a host are kept alive between requests.
//
// Shutdown (or the destructor) stops the worker: requests still queued are dropped,
// the one on the wire is cut off, and no callback is called after Shutdown returns
// (nor for anything posted but not yet delivered); requests made after Shutdown are
// dropped. The client must be shut down before its MainThreadQueue (its World) is
// destroyed. Shutdown waits for a connection attempt in progress (at most the
// connection timeout); a reply being read is cut off at once.
//
// The transport has time-outs (HttpClientOptions) so a silent server cannot hold the
// one worker for ever; a time-out is a network error like any other. A reply body
// longer than HttpClientOptions::maxReplyBytes is not read past the limit: the
// connection is dropped and the request ends as a network error that says so.
//
// A server may close a connection at any moment (an idle keep-alive connection, a server
// stopping) while the worker writes a request on it. Making a client sets the process to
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
    /// Longest reply body read (every reply of the game server is a few kilobytes).
    size_t maxReplyBytes = size_t{4} << 20;
};

class HttpClient {
public:
    /// Starts the worker. The newest client is the current one until it is destroyed.
    explicit HttpClient(MainThreadQueue& completions, HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The current client (main thread). Must not be called when none exists.
    static HttpClient& Current();
    static bool HasCurrent();

    /// Queues a GET. `headers` are sent as given (for example "Authorization").
    void Get(std::string url, Ref<Component> owner, HttpCallback onDone, HttpFields headers = {});
    /// Queues a POST of `fields` as an application/x-www-form-urlencoded body.
    void PostForm(std::string url, const HttpFields& fields, Ref<Component> owner, HttpCallback onDone,
                  HttpFields headers = {});

    /// Stops the worker and joins it (see the file comment). Idempotent.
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
