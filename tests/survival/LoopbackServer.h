/*
 * Accepts loopback connections on a thread of its own and lets a handler decide what each client
 * gets back. Run takes one connection at a time through Serve, which reads the request, records
 * it, asks the handler and then acts on the kind of Answer; Run closes the socket afterwards in
 * each case. The recorded requests are shared with the test's thread under a mutex, and callers
 * get copies. An atomic flag ends the waiting loops, so the destructor can join the thread without
 * sitting out a long stall.
 */
#pragma once
// A small real HTTP server on 127.0.0.1 for the survival client's tests: every request
// is recorded (method, path, headers, body) and answered by the test's handler, which
// may also misbehave (close without answering, stall, send broken bytes). One request
// per connection ("Connection: close").

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hb::testing_server {

struct Request {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  ///< names lower-cased
    std::string body;
};

struct Answer {
    // Reply uses status and body, Raw sends body as the entire response, Stall uses only the
    // duration, and Close uses none of the fields.
    enum class Kind { Reply, Close, Stall, Raw } kind = Kind::Reply;
    int status = 200;
    std::string body;
    std::chrono::milliseconds stall{0};

    static Answer Json(std::string body, int status = 200) {
        return {Kind::Reply, status, std::move(body), {}};
    }
    static Answer CloseAtOnce() { return {Kind::Close, 0, {}, {}}; }
    static Answer StallFor(std::chrono::milliseconds ms) { return {Kind::Stall, 0, {}, ms}; }
    static Answer RawBytes(std::string bytes) { return {Kind::Raw, 0, std::move(bytes), {}}; }
};

class LoopbackServer {
public:
    using Handler = std::function<Answer(const Request&)>;

    // The handler is called on the server's thread, not on the thread that built the server.
    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname below reads back which one it
        // was.
        a.sin_port = 0;
        socklen_t len = sizeof a;
        // A server that could not listen has port 0: its clients fail at once, visibly.
        const bool listening = bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                               listen(listen_, 16) == 0 &&
                               getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) == 0;
        port_ = listening ? ntohs(a.sin_port) : 0;
        // Started last, because Run uses listen_ and the other members at once. port_ is not
        // written again after this, so Url needs no lock.
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackServer() {
        // The order matters: the flag lets Run leave its loop, the join waits for the connection
        // in hand, and only then is the listening socket closed, so Run never polls a closed
        // descriptor.
        stop_ = true;
        thread_.join();
        close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<Request> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const Request& r : Requests()) out.push_back(r.method + " " + r.path);
        return out;
    }

private:
    void Run() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The 20 ms limit is how often an idle server looks at stop_.
            if (poll(&p, 1, 20) != 1) continue;
            const int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            // Served on this same thread, so a stalled answer holds up the connections behind it,
            // which wait in the listen queue.
            Serve(fd);
            close(fd);
        }
    }

    // Collects bytes until the head and the announced body are complete. False means that the
    // client closed, the receive failed, five seconds passed or the server is stopping; Serve then
    // neither records nor answers the request.
    bool ReadRequest(int fd, Request& r) {
        std::string data;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        size_t contentLength = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) != 1) {
                if (stop_) return false;
                continue;
            }
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos) {
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd == std::string::npos) continue;
                ParseHead(data.substr(0, headerEnd), r);
                if (auto it = r.headers.find("content-length"); it != r.headers.end())
                    contentLength = std::stoul(it->second);
            }
            // The 4 is the blank line's "\r\n\r\n". With the head ending at 30 and a
            // Content-Length of 10, 44 bytes are needed. Without that header the length stays 0
            // and the body is empty.
            if (data.size() >= headerEnd + 4 + contentLength) {
                r.body = data.substr(headerEnd + 4, contentLength);
                return true;
            }
        }
        return false;
    }

    static void ParseHead(const std::string& head, Request& r) {
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        const size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
        r.method = first.substr(0, sp1);
        // The path lies between the first and the last space: in "GET /topten HTTP/1.1" these are
        // at 3 and 11, so 7 characters are taken from 4.
        r.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t at = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (at < head.size()) {
            size_t end = head.find("\r\n", at);
            if (end == std::string::npos) end = head.size();
            const std::string line = head.substr(at, end - at);
            if (const size_t colon = line.find(':'); colon != std::string::npos) {
                std::string name = line.substr(0, colon);
                for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                std::string value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.erase(value.begin());
                // A header that is repeated keeps its last value.
                r.headers[name] = value;
            }
            at = end + 2;
        }
    }

    static void SendAll(int fd, const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client
            // that has gone away into an error return; otherwise SIGPIPE could end the test
            // program.
            const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    void Serve(int fd) {
        Request r;
        if (!ReadRequest(fd, r)) return;
        {
            // Recorded before the handler runs, so a request that is then dropped or stalled still
            // counts. The lock is released first, which lets a handler call Requests itself.
            std::lock_guard lock(mutex_);
            requests_.push_back(r);
        }
        const Answer a = handler_(r);
        switch (a.kind) {
            case Answer::Kind::Close:
                return;
            case Answer::Kind::Stall: {
                const auto until = std::chrono::steady_clock::now() + a.stall;
                // Sleeps in 5 ms pieces to notice stop_. Nothing is sent afterwards; the client
                // just sees the connection close.
                while (!stop_ && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return;
            }
            case Answer::Kind::Raw:
                SendAll(fd, a.body);
                return;
            case Answer::Kind::Reply:
                SendAll(fd,
                        "HTTP/1.1 " + std::to_string(a.status) +
                            " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                            std::to_string(a.body.size()) + "\r\n\r\n" + a.body);
                return;
        }
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    // Guards requests_; mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace hb::testing_server
