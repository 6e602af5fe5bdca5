#include "engine/http/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <httplib.h>

#include "engine/Component.h"
#include "engine/MainThreadQueue.h"

namespace hb {

namespace {

using Clock = std::chrono::steady_clock;

struct Request {
    bool isPost = false;
    std::string url;
    std::string body;
    HttpFields headers;
    Ref<Component> owner;
    HttpCallback onDone;
    Clock::time_point deadline;
};

/// One exchange with the server and what the retry rule needs to know of it.
struct Attempt {
    HttpResponse response;
    httplib::Error transportError = httplib::Error::Success;
    bool replyBegan = false;  ///< the reply's headers arrived
    bool cutOff = false;      ///< the request's deadline cut it off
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
    std::string path =
        pathStart == std::string_view::npos ? std::string("/") : std::string(url.substr(pathStart));
    if (const auto hash = path.find('#'); hash != std::string::npos) path.erase(hash);  // never sent
    if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
    out.path = std::move(path);
    return out;
}

std::string ReasonPhrase(int status) {
    switch (status) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 413:
            return "Payload Too Large";
        case 422:
            return "Unprocessable Entity";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

std::string TransportErrorText(httplib::Error error) {
    switch (error) {
        case httplib::Error::Connection:
            return "Cannot connect to destination host";
        case httplib::Error::ConnectionTimeout:
            return "Connection timed out";
        case httplib::Error::Read:
            return "Cannot read the reply (connection lost or timed out)";
        case httplib::Error::Write:
            return "Cannot send the request (connection lost or timed out)";
        case httplib::Error::Canceled:
            return "Request cancelled";
        case httplib::Error::SSLConnection:
            return "Secure connection failed";
        case httplib::Error::SSLServerVerification:
            return "Server certificate not trusted";
        default:
            return "Network error: " + httplib::to_string(error);
    }
}

}  // namespace

struct HttpClient::State {
    MainThreadQueue* completions = nullptr;
    HttpClientOptions options;

    /// What a worker has on the wire, for the watchdog that keeps its deadline.
    struct Wire {
        httplib::Client* client = nullptr;  ///< nullptr: nothing on the wire
        Clock::time_point deadline;
        Clock::time_point nextCut;  ///< when to cut it again if it has not ended yet
        bool cutOff = false;        ///< the deadline passed and the request was cut off
        bool cutting = false;       ///< the watchdog is inside stop() on this client
    };

    mutable std::mutex mutex;
    std::condition_variable wake;     // workers: a request may go, or stopping
    std::condition_variable watch;    // watchdog: a wire changed, or stopping
    std::condition_variable cutDone;  // a worker waiting for a cut on its client to end
    std::deque<Request> queue;
    bool stopping = false;
    bool postOnTheWire = false;
    size_t inFlightCount = 0;
    unsigned wireChanges = 0;
    std::vector<Wire> wires;           // one per worker
    std::atomic<bool> stopped{false};  // read on the main thread when delivering
    std::vector<std::thread> workers;
    std::thread watchdog;

    // Every connection made (they live as long as the client), and those not in use,
    // per origin, the most recently used last.
    std::vector<std::unique_ptr<httplib::Client>> connections;
    std::map<std::string, std::vector<httplib::Client*>> idle;

    /// A kept-alive connection to `origin`, or a new one; nullptr for an origin the
    /// library cannot use.
    httplib::Client* Acquire(const std::string& origin) {
        std::lock_guard lock(mutex);
        auto& spare = idle[origin];
        if (!spare.empty()) {
            httplib::Client* client = spare.back();
            spare.pop_back();
            return client;
        }
        auto client = std::make_unique<httplib::Client>(origin);
        if (!client->is_valid()) return nullptr;
        client->set_tcp_nodelay(true);
        client->set_keep_alive(true);
        client->set_read_timeout(options.readTimeout);
        client->set_write_timeout(options.writeTimeout);
        connections.push_back(std::move(client));
        return connections.back().get();
    }

    void GiveBack(const std::string& origin, httplib::Client* client) {
        std::lock_guard lock(mutex);
        idle[origin].push_back(client);
    }

    Attempt Send(const Request& r, httplib::Client* client, const SplitUrl& url) {
        httplib::Request request;
        request.method = r.isPost ? "POST" : "GET";
        request.path = url.path;
        for (const auto& [name, value] : r.headers) request.headers.emplace(name, value);
        if (r.isPost) {
            request.headers.emplace("Content-Type", "application/x-www-form-urlencoded");
            request.body = r.body;
        }
        Attempt out;
        // The body is collected here rather than by the library so that a hostile or
        // broken server cannot make the game hold more than the limit: a declared length
        // over it is refused before reading, a longer stream is cut off at the limit.
        const size_t limit = options.maxReplyBytes;
        std::string body;
        bool tooLarge = false;
        request.response_handler = [&](const httplib::Response& head) {
            out.replyBegan = true;
            if (head.has_header("Content-Length")) {
                const std::string declared = head.get_header_value("Content-Length");
                char* end = nullptr;
                const unsigned long long n = std::strtoull(declared.c_str(), &end, 10);
                if (end != declared.c_str() && n > limit) {
                    tooLarge = true;
                    return false;
                }
            }
            return true;
        };
        request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
            if (length > limit - body.size()) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return true;
        };
        httplib::Result result = client->send(request);
        if (tooLarge) {
            out.response.isNetworkError = true;
            out.response.error = "The reply to " + request.method + " " + r.url + " is larger than " +
                                 std::to_string(limit) + " bytes; not read";
            // The rest of that reply is still on the connection: never reuse it.
            client->stop();
            return out;
        }
        if (!result) {
            out.transportError = result.error();
            out.response.isNetworkError = true;
            out.response.error = TransportErrorText(result.error());
            return out;
        }
        out.response.status = result->status;
        out.response.body = std::move(body);
        if (out.response.status >= 400) {
            out.response.isHttpError = true;
            const std::string reason = ReasonPhrase(out.response.status);
            out.response.error =
                "HTTP/1.1 " + std::to_string(out.response.status) + (reason.empty() ? "" : " " + reason);
        }
        return out;
    }

    /// One exchange on `client`, watched by the watchdog for the request's deadline.
    Attempt SendWatched(size_t worker, const Request& r, httplib::Client* client, const SplitUrl& url) {
        // A connection attempt cannot be cut off: it is given no longer than is left.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(r.deadline - Clock::now());
        client->set_connection_timeout(
            std::min(std::max(left, std::chrono::milliseconds(1)), options.connectionTimeout));
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                Attempt none;
                none.response = CutOffBy("the game closing");
                return none;
            }
            wires[worker] = Wire{};
            wires[worker].client = client;
            wires[worker].deadline = r.deadline;
            ++wireChanges;
        }
        watch.notify_one();
        Attempt out = Send(r, client, url);
        std::unique_lock lock(mutex);
        cutDone.wait(lock, [&] { return !wires[worker].cutting; });
        const bool cutOff = wires[worker].cutOff;
        wires[worker] = Wire{};
        ++wireChanges;
        if (cutOff && out.transportError != httplib::Error::Success) {
            out.response = CutOffBy("no complete reply within " +
                                    std::to_string(options.requestTimeout.count()) + " ms");
            out.cutOff = true;
        }
        return out;
    }

    static HttpResponse CutOffBy(const std::string& why) {
        HttpResponse out;
        out.isNetworkError = true;
        out.error = "Request timed out: " + why;
        return out;
    }

    HttpResponse Carry(size_t worker, const Request& r) {
        HttpResponse failed;
        failed.isNetworkError = true;
        auto url = Split(r.url);
        if (!url) {
            failed.error = "Not an http(s) URL: " + r.url;
            return failed;
        }
        if (Clock::now() >= r.deadline) {
            failed.error = "Request timed out: no worker was free within " +
                           std::to_string(options.requestTimeout.count()) + " ms; not sent";
            return failed;
        }
        httplib::Client* client = Acquire(url->origin);
        if (!client) {
            failed.error = "Not an http(s) URL: " + r.url;
            return failed;
        }
        const bool reused = client->is_socket_open() != 0;
        Attempt attempt = SendWatched(worker, r, client, *url);
        // The server closed a kept-alive connection as this request went out on it, and
        // nothing of an answer came back. Only a GET may safely go again.
        const bool lostWithTheConnection = reused && !attempt.replyBegan && !attempt.cutOff &&
                                           (attempt.transportError == httplib::Error::Read ||
                                            attempt.transportError == httplib::Error::Write);
        if (!r.isPost && lostWithTheConnection && Clock::now() < r.deadline) {
            client->stop();  // closed already; a new connection is made
            attempt = SendWatched(worker, r, client, *url);
        }
        GiveBack(url->origin, client);
        return attempt.response;
    }

    /// The first request that may leave now: any GET, or the oldest POST when no POST
    /// is on the wire.
    std::deque<Request>::iterator NextReady() {
        return std::find_if(queue.begin(), queue.end(),
                            [&](const Request& r) { return !r.isPost || !postOnTheWire; });
    }

    void Work(const std::shared_ptr<State>& self, size_t worker) {
        for (;;) {
            Request r;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || NextReady() != queue.end(); });
                if (stopping) return;
                auto next = NextReady();
                r = std::move(*next);
                queue.erase(next);
                if (r.isPost) postOnTheWire = true;
            }
            HttpResponse response = Carry(worker, r);
            completions->Post(
                [self, owner = r.owner, onDone = std::move(r.onDone), response = std::move(response)]() {
                    if (self->stopped.load()) return;
                    if (owner.IsAlive() && onDone) onDone(response);
                });
            // Counted down only after the post, so PendingCount() == 0 means every
            // answer is already waiting in the queue.
            {
                std::lock_guard lock(mutex);
                if (r.isPost) postOnTheWire = false;
                if (stopping) return;
                --inFlightCount;
            }
            if (r.isPost) wake.notify_all();  // the next POST may go
        }
    }

    /// Cuts off every request on the wire past its deadline (every one, when stopping),
    /// and again every little while until it has ended: a cut that lands just before
    /// the library takes up the connection does not stop the exchange.
    void Watch() {
        constexpr auto kCutAgain = std::chrono::milliseconds(50);
        std::unique_lock lock(mutex);
        for (;;) {
            const unsigned seen = wireChanges;
            const bool wasStopping = stopping;
            std::optional<Clock::time_point> next;
            bool anyOnTheWire = false;
            for (Wire& wire : wires) {
                if (!wire.client) continue;
                anyOnTheWire = true;
                Clock::time_point now = Clock::now();
                const bool due = stopping || now >= wire.deadline;
                if (due && now >= wire.nextCut) {
                    wire.cutOff = true;
                    wire.cutting = true;
                    httplib::Client* client = wire.client;
                    lock.unlock();
                    client->stop();  // may wait for a connection attempt to end
                    lock.lock();
                    wire.cutting = false;
                    now = Clock::now();
                    wire.nextCut = now + kCutAgain;
                    cutDone.notify_all();
                }
                const Clock::time_point at = due ? wire.nextCut : wire.deadline;
                if (!next || at < *next) next = at;
            }
            if (stopping && !anyOnTheWire) return;
            auto changed = [&] { return wireChanges != seen || stopping != wasStopping; };
            if (next)
                watch.wait_until(lock, *next, changed);
            else
                watch.wait(lock, changed);
        }
    }

    void Enqueue(Request r) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;  // after Shutdown: dropped, as the file comment says
            r.deadline = Clock::now() + options.requestTimeout;
            queue.push_back(std::move(r));
            ++inFlightCount;
        }
        wake.notify_all();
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
    const size_t workers = std::max<size_t>(options.workers, 1);
    state_->wires.resize(workers);
    for (size_t i = 0; i < workers; ++i) state_->workers.emplace_back([s = state_, i] { s->Work(s, i); });
    state_->watchdog = std::thread([s = state_] { s->Watch(); });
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

void HttpClient::Get(std::string url, Ref<Component> owner, HttpCallback onDone, HttpFields headers) {
    state_->Enqueue(Request{.isPost = false,
                            .url = std::move(url),
                            .body = {},
                            .headers = std::move(headers),
                            .owner = owner,
                            .onDone = std::move(onDone),
                            .deadline = {}});
}

void HttpClient::PostForm(std::string url, const HttpFields& fields, Ref<Component> owner,
                          HttpCallback onDone, HttpFields headers) {
    state_->Enqueue(Request{.isPost = true,
                            .url = std::move(url),
                            .body = EncodeForm(fields),
                            .headers = std::move(headers),
                            .owner = owner,
                            .onDone = std::move(onDone),
                            .deadline = {}});
}

void HttpClient::Shutdown() {
    std::deque<Request> dropped;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping && !state_->watchdog.joinable()) return;
        state_->stopping = true;
        state_->stopped = true;
        dropped.swap(state_->queue);
        state_->inFlightCount = 0;
    }
    // The watchdog cuts off every request on the wire (a connect in progress finishes
    // first, at most the connection timeout) and ends once the workers are off it.
    state_->wake.notify_all();
    state_->watch.notify_all();
    for (std::thread& worker : state_->workers)
        if (worker.joinable()) worker.join();
    if (state_->watchdog.joinable()) state_->watchdog.join();
    // The callbacks of dropped requests are released here, on the caller's thread.
}

size_t HttpClient::PendingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->inFlightCount;
}

}  // namespace hb
