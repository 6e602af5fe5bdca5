#pragma once
// A real HTTP server on a loopback port of its own that misbehaves on demand, for the
// fault tests of anything that talks to the game server (the engine's client, the
// survival requests). Every GET and POST, on any path, gets the current fault:
//
//   test::HostileServer server;
//   server.SetFault(test::Fault::DeepJson);
//   client.Get(server.Url("getUser/7"), ...);   // the reply nests 70,000 levels deep
//
// Faults: a good reply (Body), closing the connection before any reply, cutting the
// body off half way, answering late (until Release() or the delay), trickling the body
// out a byte at a time, closing a kept-alive connection a moment after a whole reply
// that did not announce it, an HTTP 500, truncated JSON, JSON nested far too deep, and
// a 100 MB reply (with a Content-Length, or chunked without one). One fault serves every
// request unless a target has its own (SetFaultFor). The server counts requests, keeps
// the order they arrived in, and counts the body bytes it managed to hand to the
// socket, so a test can tell that the client stopped reading.
//
// Header only; links with cpp-httplib (the engine library brings it).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace hb::test {

enum class Fault {
    None,              ///< 200 with Body()
    CloseBeforeReply,  ///< headers promise a body, the connection closes before it
    CutMidBody,        ///< half of Body() (at least one byte), then the connection closes
    Slow,              ///< Body(), after SlowDelay() or Release(), whichever comes first
    Trickle,  ///< the headers at once, then Body() one byte every TrickleInterval() (all of it on Release())
    CloseAfterReply,  ///< Body() whole, no "Connection: close"; the connection closes CloseDelay() later,
                      ///< with whatever the client sent on it meanwhile unread
    Status500,        ///< 500 with a short JSON error body
    TruncatedJson,    ///< 200 with the first half of Body()
    DeepJson,         ///< 200 with an envelope holding a member 70,000 levels deep, then more members
    Huge,             ///< 200, Content-Length 100 MB, streamed
    HugeChunked,      ///< 200, 100 MB chunked (no length announced)
};

/// The deep-nesting reply: {"status":"success","x":[[[...]]],"playerData":{...}}.
inline std::string DeepJsonText(size_t depth = 70000) {
    std::string text = "{\"status\":\"success\",\"x\":";
    text.append(depth, '[');
    text.append(depth, ']');
    text += ",\"playerData\":{\"id\":7,\"nickname\":\"deep\"}}";
    return text;
}

class HostileServer {
public:
    static constexpr size_t kHugeBytes = size_t{100} << 20;

    HostileServer() {
        server_.set_tcp_nodelay(true);
        server_.set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HostileServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    /// "http://127.0.0.1:<port>/" + path (the base address a client is given, with its "/").
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
    }

    void SetFault(Fault fault) {
        std::lock_guard lock(mutex_);
        fault_ = fault;
    }
    /// `fault` for requests to `target` ("/getUser/7") only, whatever SetFault says.
    void SetFaultFor(const std::string& target, Fault fault) {
        std::lock_guard lock(mutex_);
        faultFor_[target] = fault;
    }
    /// The good reply (and what the cut and truncated faults cut).
    void SetBody(std::string body) {
        std::lock_guard lock(mutex_);
        body_ = std::move(body);
    }
    void SetSlowDelay(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        slowDelay_ = delay;
    }
    void SetTrickleInterval(std::chrono::milliseconds interval) {
        std::lock_guard lock(mutex_);
        trickleInterval_ = interval;
    }
    void SetCloseDelay(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        closeDelay_ = delay;
    }
    /// Lets every slow or trickling reply go at once, and every delayed close happen
    /// (and later ones not wait).
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        release_.notify_all();
    }

    size_t RequestCount() const { return requests_.load(); }
    /// Body bytes the server could write to the socket, over every reply.
    size_t BodyBytesSent() const { return bodyBytes_.load(); }
    /// "GET /topten", "POST /purchaseAbility", ... in the order the requests arrived.
    std::vector<std::string> Arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        Fault fault;
        std::string body;
        {
            std::unique_lock lock(mutex_);
            ++requests_;
            arrivals_.push_back(req.method + " " + req.target);
            auto own = faultFor_.find(req.target);
            fault = own != faultFor_.end() ? own->second : fault_;
            body = body_;
            if (fault == Fault::Slow) release_.wait_for(lock, slowDelay_, [this] { return released_; });
        }
        switch (fault) {
            case Fault::None:
            case Fault::Slow:
                Send(res, 200, body);
                return;
            case Fault::Status500:
                Send(res, 500, "{\"status\":\"error\",\"message\":\"internal\"}");
                return;
            case Fault::TruncatedJson:
                Send(res, 200, body.substr(0, body.size() / 2));
                return;
            case Fault::DeepJson:
                Send(res, 200, DeepJsonText());
                return;
            case Fault::CloseBeforeReply:
                res.set_content_provider(body.size() + 1, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return;
            case Fault::Trickle:
                res.set_content_provider(body.size(), "application/json",
                                         [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                             size_t n = 1;
                                             {
                                                 std::unique_lock lock(mutex_);
                                                 auto go = [this] { return released_; };
                                                 if (release_.wait_for(lock, trickleInterval_, go))
                                                     n = body.size() - offset;
                                             }
                                             if (!sink.write(body.data() + offset, n)) return false;
                                             bodyBytes_ += n;
                                             return true;
                                         });
                return;
            case Fault::CloseAfterReply:
                // A provider that says no after writing the whole body ends the
                // connection, though the headers offered to keep it.
                res.set_content_provider(
                    body.size(), "application/json", [this, body](size_t, size_t, httplib::DataSink& sink) {
                        if (sink.write(body.data(), body.size())) bodyBytes_ += body.size();
                        std::unique_lock lock(mutex_);
                        release_.wait_for(lock, closeDelay_, [this] { return released_; });
                        return false;
                    });
                return;
            case Fault::CutMidBody: {
                const std::string half = body.substr(0, body.size() / 2 + 1);
                res.set_content_provider(body.size() + 2, "application/json",
                                         [this, half](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset > 0) return false;
                                             if (sink.write(half.data(), half.size()))
                                                 bodyBytes_ += half.size();
                                             return true;
                                         });
                return;
            }
            case Fault::Huge:
                res.set_content_provider(kHugeBytes, "application/json",
                                         [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                             return WriteFiller(offset, std::min(length, kHugeBytes - offset),
                                                                sink);
                                         });
                return;
            case Fault::HugeChunked:
                res.set_chunked_content_provider("application/json",
                                                 [this](size_t offset, httplib::DataSink& sink) {
                                                     if (offset >= kHugeBytes) {
                                                         sink.done();
                                                         return true;
                                                     }
                                                     return WriteFiller(offset, kHugeBytes - offset, sink);
                                                 });
                return;
        }
    }

    void Send(httplib::Response& res, int status, const std::string& body) {
        res.status = status;
        res.set_content(body, "application/json");
        bodyBytes_ += body.size();
    }

    /// A JSON array of zeros, 64 KB at a time: valid JSON for as long as it is read.
    bool WriteFiller(size_t offset, size_t left, httplib::DataSink& sink) {
        static const std::string chunk = [] {
            std::string c(size_t{64} << 10, '0');
            for (size_t i = 1; i < c.size(); i += 2) c[i] = ',';
            return c;
        }();
        std::string piece = chunk.substr(0, std::min(left, chunk.size()));
        if (offset == 0) piece[0] = '[';
        if (!sink.write(piece.data(), piece.size())) return false;
        bodyBytes_ += piece.size();
        return true;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable release_;
    Fault fault_ = Fault::None;
    std::string body_ = "{\"status\":\"success\"}";
    std::map<std::string, Fault> faultFor_;
    std::chrono::milliseconds slowDelay_{2000};
    std::chrono::milliseconds trickleInterval_{1000};
    std::chrono::milliseconds closeDelay_{200};
    bool released_ = false;
    std::atomic<size_t> requests_{0};
    std::atomic<size_t> bodyBytes_{0};
    std::vector<std::string> arrivals_;
};

}  // namespace hb::test
