/*
 * Turns each call into a Request on a mutex-guarded queue that a single worker thread empties. The
 * worker splits the URL, picks the connection for its origin, runs the exchange and posts a
 * closure with the response to the main-thread queue, where the stopped flag and the owner are
 * checked before the callback runs. What the two threads share lives in State, held by shared_ptr
 * from the client, the thread and each posted closure, so a late closure can still read it after
 * the client is gone.
 */
#include "engine/http/HttpClient.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "engine/Component.h"
#include "engine/MainThreadQueue.h"

namespace hb {

namespace {

// Moved from the caller into the queue and from there to the worker, so it is used by one thread
// at a time and needs no lock of its own.
struct Request {
    bool isPost = false;
    std::string url;
    std::string body;
    HttpFields headers;
    Ref<Component> owner;
    HttpCallback onDone;
};

struct SplitUrl {
    std::string origin;  ///< "http://host:port"
    std::string path;    ///< "/path?query", at least "/"
};

std::optional<SplitUrl> Split(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = url.substr(0, schemeEnd);
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const auto hostStart = schemeEnd + 3;
    const auto pathStart = url.find_first_of("/?#", hostStart);
    SplitUrl out;
    out.origin = std::string(url.substr(0, pathStart));
    if (out.origin.size() == hostStart) return std::nullopt;  // no host
    std::string path = pathStart == std::string_view::npos ? std::string("/") : std::string(url.substr(pathStart));
    if (const auto hash = path.find('#'); hash != std::string::npos) path.erase(hash);  // never sent
    if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
    out.path = std::move(path);
    return out;
}

std::string ReasonPhrase(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 413: return "Payload Too Large";
        case 422: return "Unprocessable Entity";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "";
    }
}

std::string TransportErrorText(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection: return "Cannot connect to destination host";
        case httplib::Error::ConnectionTimeout: return "Connection timed out";
        case httplib::Error::Read: return "Cannot read the reply (connection lost or timed out)";
        case httplib::Error::Write: return "Cannot send the request (connection lost or timed out)";
        case httplib::Error::Canceled: return "Request cancelled";
        case httplib::Error::SSLConnection: return "Secure connection failed";
        case httplib::Error::SSLServerVerification: return "Server certificate not trusted";
        default: return "Network error: " + httplib::to_string(error);
    }
}

}  // namespace

struct HttpClient::State {
    MainThreadQueue* completions = nullptr;
    HttpClientOptions options;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> queue;
    bool stopping = false;
    size_t inFlightCount = 0;
    httplib::Client* onTheWire = nullptr;  // guarded by mutex; Shutdown cuts it off
    // Set together with stopping, but atomic so that a posted closure can test it without taking
    // the mutex.
    std::atomic<bool> stopped{false};      // read on the main thread when delivering
    std::thread worker;

    // Worker-only: one kept-alive connection per origin.
    std::map<std::string, std::unique_ptr<httplib::Client>> clients;

    httplib::Client& ClientFor(const std::string& origin) {
        auto& slot = clients[origin];
        if (!slot) {
            slot = std::make_unique<httplib::Client>(origin);
            slot->set_tcp_nodelay(true);
            slot->set_keep_alive(true);
            slot->set_connection_timeout(options.connectionTimeout);
            slot->set_read_timeout(options.readTimeout);
            slot->set_write_timeout(options.writeTimeout);
        }
        return *slot;
    }

    // Runs one exchange on the worker, without holding the mutex, and blocks until it ends. The
    // two handlers below enforce the size limit through tooLarge and body, which they capture by
    // reference; that works because send() returns before these locals go out of scope.
    HttpResponse Send(const Request& r, httplib::Client* client, const SplitUrl& url) {
        httplib::Request request;
        request.method = r.isPost ? "POST" : "GET";
        request.path = url.path;
        for (const auto& [name, value] : r.headers) request.headers.emplace(name, value);
        if (r.isPost) {
            request.headers.emplace("Content-Type", "application/x-www-form-urlencoded");
            request.body = r.body;
        }
        // The body is collected here rather than by the library so that a hostile or
        // broken server cannot make the game hold more than the limit: a declared length
        // over it is refused before reading, a longer stream is cut off at the limit.
        const size_t limit = options.maxReplyBytes;
        std::string body;
        bool tooLarge = false;
        request.response_handler = [&](const httplib::Response& head) {
            if (head.has_header("Content-Length")) {
                const std::string declared = head.get_header_value("Content-Length");
                char* end = nullptr;
                const unsigned long long n = std::strtoull(declared.c_str(), &end, 10);
                // A value without digits leaves end at the start and is ignored, so the receiver
                // below does the limiting. A number too big for the type comes back as the maximum
                // and is refused like any other above the limit.
                if (end != declared.c_str() && n > limit) {
                    tooLarge = true;
                    return false;
                }
            }
            return true;
        };
        request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
            // body never grows past limit, so the subtraction cannot wrap. Writing it as
            // body.size() + length > limit could overflow. With a limit of 100 and 90 bytes held,
            // a chunk of 10 fits and one of 11 is refused.
            if (length > limit - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        };
        httplib::Result result = client->send(request);
        HttpResponse out;
        // Tested before the result, because a handler returning false also makes send() fail, and
        // the caller would then see a plain cancellation instead of the real reason.
        if (tooLarge) {
            out.isNetworkError = true;
            out.error = "The reply to " + request.method + " " + r.url + " is larger than " + std::to_string(limit) +
                        " bytes; not read";
            // The rest of that reply is still on the connection: never reuse it.
            client->stop();
            return out;
        }
        if (!result) {
            out.isNetworkError = true;
            out.error = TransportErrorText(result.error());
            return out;
        }
        out.status = result->status;
        out.body = std::move(body);
        if (out.status >= 400) {
            out.isHttpError = true;
            // A status missing from the table gives an empty phrase, and the space before it is
            // left out too: 404 reads "HTTP/1.1 404 Not Found", 418 just "HTTP/1.1 418".
            const std::string reason = ReasonPhrase(out.status);
            out.error = "HTTP/1.1 " + std::to_string(out.status) + (reason.empty() ? "" : " " + reason);
        }
        return out;
    }

    // The worker's loop: take a request, send it, post the answer, count it down. It returns as
    // soon as it sees stopping, without posting. The mutex is released during the exchange and the
    // post, so callers can go on queueing meanwhile.
    void Run(const std::shared_ptr<State>& self) {
        for (;;) {
            Request r;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (stopping) return;
                r = std::move(queue.front());
                queue.pop_front();
            }
            HttpResponse response;
            auto url = Split(r.url);
            httplib::Client* client = nullptr;
            if (!url) {
                response.isNetworkError = true;
                response.error = "Not an http(s) URL: " + r.url;
            } else {
                client = &ClientFor(url->origin);
                if (!client->is_valid()) {
                    response.isNetworkError = true;
                    response.error = "Not an http(s) URL: " + r.url;
                    client = nullptr;
                }
            }
            if (client) {
                {
                    std::lock_guard lock(mutex);
                    // Shutdown may have run since the request was taken, when onTheWire was still
                    // null and there was nothing to cut off. Checking the flag and setting the
                    // pointer under one lock means that either this thread sees stopping or
                    // Shutdown sees the client.
                    if (stopping) return;
                    onTheWire = client;
                }
                response = Send(r, client, *url);
                std::lock_guard lock(mutex);
                // Cleared under the lock so that Shutdown does not stop a connection that is no
                // longer in use.
                onTheWire = nullptr;
                if (stopping) return;
            }
            completions->Post([self, owner = r.owner, onDone = std::move(r.onDone),
                               response = std::move(response)]() {
                // Shutdown cannot take back a closure that is already posted, so the closure
                // checks for itself when it runs. The captured self keeps the flag alive until
                // then.
                if (self->stopped.load()) return;
                if (owner.IsAlive() && onDone) onDone(response);
            });
            // Counted down only after the post, so PendingCount() == 0 means every
            // answer is already waiting in the queue.
            std::lock_guard lock(mutex);
            // Shutdown has already set the count to 0, and one more decrement would wrap the
            // unsigned value to a huge number.
            if (stopping) return;
            --inFlightCount;
        }
    }

    void Enqueue(Request r) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;  // after Shutdown: dropped, as the file comment says
            queue.push_back(std::move(r));
            ++inFlightCount;
        }
        // Notified after the lock is released, so the woken worker does not at once block on the
        // mutex.
        wake.notify_one();
    }
};

namespace {
HttpClient* g_current = nullptr;
}

HttpClient::HttpClient(MainThreadQueue& completions, HttpClientOptions options)
    : state_(std::make_shared<State>()), previous_(g_current) {
    // The transport writes with plain send(): a peer that has gone would raise SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    state_->completions = &completions;
    state_->options = options;
    // Started only after completions and options are set, since the worker reads both without the
    // lock. The thread holds its own reference to State.
    state_->worker = std::thread([s = state_] { s->Run(s); });
    g_current = this;
}

HttpClient::~HttpClient() {
    Shutdown();
    // With client A made first and B second, destroying B makes A current again.
    if (g_current == this) g_current = previous_;
}

HttpClient& HttpClient::Current() {
    assert(g_current && "HttpClient::Current() with no client");
    return *g_current;
}

bool HttpClient::HasCurrent() { return g_current != nullptr; }

void HttpClient::Get(std::string url, Ref<Component> owner, HttpCallback onDone, HttpFields headers) {
    state_->Enqueue(Request{.isPost = false,
                            .url = std::move(url),
                            .body = {},
                            .headers = std::move(headers),
                            .owner = owner,
                            .onDone = std::move(onDone)});
}

void HttpClient::PostForm(std::string url, const HttpFields& fields, Ref<Component> owner, HttpCallback onDone,
                          HttpFields headers) {
    // The fields are encoded here, on the caller's thread, so the caller's list need not outlive
    // this call.
    state_->Enqueue(Request{.isPost = true,
                            .url = std::move(url),
                            .body = EncodeForm(fields),
                            .headers = std::move(headers),
                            .owner = owner,
                            .onDone = std::move(onDone)});
}

void HttpClient::Shutdown() {
    // Declared outside the locked block so that the queued callbacks are destroyed after the mutex
    // is released. Destroying one can run destructors of whatever it captured, and those might
    // call back into this client.
    std::deque<Request> dropped;
    {
        std::lock_guard lock(state_->mutex);
        // A second call finds the worker already joined and has nothing left to do.
        if (state_->stopping && !state_->worker.joinable()) return;
        // Set under the mutex so that the worker cannot miss it between testing its wait condition
        // and going to sleep, which would leave the join below waiting for ever.
        state_->stopping = true;
        state_->stopped = true;
        dropped.swap(state_->queue);
        state_->inFlightCount = 0;
        // Cuts off a reply being read. A connect in progress finishes first (at most
        // the connection timeout).
        if (state_->onTheWire) state_->onTheWire->stop();
    }
    state_->wake.notify_all();
    if (state_->worker.joinable()) state_->worker.join();
    // The callbacks of dropped requests are released here, on the caller's thread.
}

size_t HttpClient::PendingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->inFlightCount;
}

std::string HttpClient::EncodeForm(const HttpFields& fields) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto encode = [&](std::string_view text) {
        // Read as unsigned char so that bytes from 0x80 up stay positive; a negative value would
        // index outside kHex below.
        for (unsigned char c : text) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                c == '_' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else if (c == ' ') {
                out.push_back('+');
            } else {
                out.push_back('%');
                // High four bits first, then the low four: '&' is 0x26 and becomes "%26", while a
                // two-byte UTF-8 letter such as C3 A9 becomes "%C3%A9".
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
