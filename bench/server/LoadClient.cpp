// bench_server_load: a closed-loop HTTP load on loopback that counts what every connection
// got. wrk reports only the requests that were answered, so a server that serves 64 of 256
// connections and leaves the rest waiting looks healthy there; this client reports the
// connections that got no reply at all.
//
//   bench_server_load PORT CONNECTIONS SECONDS PLAYERS [THREADS [cold]]
//
// Each connection asks GET /getUser/<random 1..PLAYERS> with keep-alive, waits for the whole
// reply, and asks again. Every connection is opened and answered once before the clock
// starts (so a connection still in the kernel's accept queue is not counted as ignored);
// one that gets no answer within 20 s is reported. With "cold" the connections are opened
// all at once when the clock starts, as a crowd arriving together: each first request's
// time counts from its connect, so a connection that waited in (or fell out of) the
// server's listen queue shows in the latencies. Prints one line:
//   rps p50_ms p99_ms non_2xx errors silent_connections connections min_per_connection max_per_connection
// (silent: connections that got no reply in the run).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Connection {
    int fd = -1;
    bool connected = false;
    std::string out;
    size_t sent = 0;
    std::string in;
    Clock::time_point asked{};
    long replies = 0;
    bool warm = false;        ///< answered once before the clock started
    bool justOpened = false;  ///< cold: its first request's time counts from the connect
};

struct ThreadResult {
    std::vector<std::uint32_t> latenciesUs;
    long non2xx = 0;
    long errors = 0;
    std::vector<long> perConnection;
};

int OpenConnection(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// Length of one whole reply at the start of `in` (0 while incomplete); `status` gets its code
/// and `close` whether the server ends the connection after it.
size_t WholeReply(const std::string& in, int& status, bool& close) {
    size_t end = in.find("\r\n\r\n");
    if (end == std::string::npos) return 0;
    status = in.size() > 12 ? std::atoi(in.c_str() + 9) : 0;
    size_t length = 0;
    size_t at = in.find("Content-Length: ");
    if (at != std::string::npos && at < end) length = std::strtoul(in.c_str() + at + 16, nullptr, 10);
    close = in.find("Connection: close") < end;
    return in.size() >= end + 4 + length ? end + 4 + length : 0;
}

class Worker {
public:
    Worker(int port, int connections, int players, unsigned seed)
        : port_(port), players_(players), rng_(seed) {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        conns_.resize(static_cast<size_t>(connections));
    }
    ~Worker() {
        for (auto& c : conns_)
            if (c.fd >= 0) ::close(c.fd);
        ::close(epoll_);
    }

    /// Opens every connection and has each answered once (so the server has really taken
    /// it), waiting up to `limit`; returns how many were.
    int ConnectAll(Clock::time_point limit) {
        warming_ = true;
        for (size_t i = 0; i < conns_.size(); ++i) Reopen(i);
        epoll_event events[256];
        while (Clock::now() < limit && warm_ < static_cast<int>(conns_.size())) {
            int n = ::epoll_wait(epoll_, events, 256, 10);
            for (int e = 0; e < n; ++e) Handle(events[e].data.u64, events[e].events, Clock::now());
        }
        warming_ = false;
        return warm_;
    }

    void Run(Clock::time_point start, Clock::time_point end, bool cold) {
        for (size_t i = 0; i < conns_.size(); ++i) {
            if (cold) {
                Reopen(i);
                conns_[i].asked = Clock::now();
                conns_[i].justOpened = true;
            } else if (conns_[i].warm) {
                Ask(i);
            }
        }
        epoll_event events[512];
        while (Clock::now() < end) {
            int n = ::epoll_wait(epoll_, events, 512, 5);
            for (int e = 0; e < n; ++e) Handle(events[e].data.u64, events[e].events, start);
        }
        for (auto& c : conns_) result.perConnection.push_back(c.replies);
    }

    ThreadResult result;

private:
    void Watch(size_t i, uint32_t what) {
        epoll_event ev{};
        ev.events = what;
        ev.data.u64 = i;
        if (::epoll_ctl(epoll_, EPOLL_CTL_MOD, conns_[i].fd, &ev) != 0)
            ::epoll_ctl(epoll_, EPOLL_CTL_ADD, conns_[i].fd, &ev);
    }

    void Reopen(size_t i) {
        auto& c = conns_[i];
        if (c.fd >= 0) ::close(c.fd);
        c.fd = OpenConnection(port_);
        c.connected = false;
        c.in.clear();
        c.out.clear();
        c.sent = 0;
        if (c.fd < 0) return;
        epoll_event ev{};
        ev.events = EPOLLOUT;
        ev.data.u64 = i;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &ev);
    }

    void Ask(size_t i) {
        auto& c = conns_[i];
        std::uniform_int_distribution<int> pick(1, players_);
        c.out = "GET /getUser/" + std::to_string(pick(rng_)) + " HTTP/1.1\r\nHost: bench\r\n\r\n";
        c.sent = 0;
        if (!c.justOpened) c.asked = Clock::now();
        c.justOpened = false;
        Flush(i);
    }

    void Flush(size_t i) {
        auto& c = conns_[i];
        while (c.sent < c.out.size()) {
            ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n > 0) {
                c.sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                Watch(i, EPOLLIN | EPOLLOUT);
                return;
            }
            Broken(i);
            return;
        }
        Watch(i, EPOLLIN);
    }

    void Broken(size_t i) {
        ++result.errors;
        Reopen(i);
    }

    void Handle(size_t i, uint32_t events, Clock::time_point start) {
        auto& c = conns_[i];
        if (!c.connected) {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &err, &len);
            if (err != 0) return Broken(i);
            c.connected = true;
            return Ask(i);
        }
        if (events & EPOLLOUT) Flush(i);
        if (!(events & (EPOLLIN | EPOLLHUP | EPOLLERR))) return;
        char buffer[65536];
        for (;;) {
            ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                c.in.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            return Broken(i);  // closed with a request outstanding
        }
        int status = 0;
        bool close = false;
        size_t whole = WholeReply(c.in, status, close);
        if (whole == 0) return;
        auto now = Clock::now();
        if (warming_) {
            c.in.erase(0, whole);
            if (!c.warm) ++warm_;
            c.warm = true;
            if (close) Reopen(i);
            return;
        }
        if (c.asked >= start) {
            ++c.replies;
            result.latenciesUs.push_back(static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::microseconds>(now - c.asked).count()));
            if (status < 200 || status > 299) ++result.non2xx;
        }
        c.in.erase(0, whole);
        if (close) {
            Reopen(i);
            return;
        }
        Ask(i);
    }

    int port_;
    int players_;
    std::mt19937 rng_;
    int epoll_ = -1;
    bool warming_ = false;
    int warm_ = 0;
    std::vector<Connection> conns_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_server_load PORT CONNECTIONS SECONDS PLAYERS [THREADS [cold]]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const int connections = std::atoi(argv[2]);
    const double seconds = std::atof(argv[3]);
    const int players = std::max(1, std::atoi(argv[4]));
    const int threads = std::max(1, std::min(connections, argc > 5 ? std::atoi(argv[5]) : 4));
    const bool cold = argc > 6 && std::string(argv[6]) == "cold";

    // The benchmark's own file limit, raised as far as it may go for the 10,000-connection run.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }

    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < threads; ++t) {
        int share = connections / threads + (t < connections % threads ? 1 : 0);
        workers.push_back(
            std::make_unique<Worker>(port, share, players, 7919u * static_cast<unsigned>(t + 1)));
    }
    std::atomic<int> up{cold ? connections : 0};
    if (!cold) {
        auto limitAt = Clock::now() + std::chrono::seconds(20);
        std::vector<std::thread> ts;
        for (auto& w : workers) ts.emplace_back([&, w = w.get()] { up += w->ConnectAll(limitAt); });
        for (auto& t : ts) t.join();
    }
    auto start = Clock::now();
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    {
        std::vector<std::thread> ts;
        for (auto& w : workers) ts.emplace_back([&, w = w.get()] { w->Run(start, end, cold); });
        for (auto& t : ts) t.join();
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<std::uint32_t> all;
    long non2xx = 0, errors = 0, silent = 0, minPer = -1, maxPer = 0;
    for (auto& w : workers) {
        all.insert(all.end(), w->result.latenciesUs.begin(), w->result.latenciesUs.end());
        non2xx += w->result.non2xx;
        errors += w->result.errors;
        for (long n : w->result.perConnection) {
            silent += n == 0;
            minPer = minPer < 0 ? n : std::min(minPer, n);
            maxPer = std::max(maxPer, n);
        }
    }
    std::sort(all.begin(), all.end());
    auto percentile = [&](double p) {
        if (all.empty()) return 0.0;
        size_t i = std::min(all.size() - 1, static_cast<size_t>(p * static_cast<double>(all.size())));
        return all[i] / 1000.0;
    };
    if (up.load() < connections)
        std::fprintf(stderr, "bench_server_load: only %d of %d connections opened\n", up.load(), connections);
    std::printf("%.0f %.3f %.3f %ld %ld %ld %d %ld %ld\n", static_cast<double>(all.size()) / elapsed,
                percentile(0.5), percentile(0.99), non2xx, errors, silent, connections, std::max(0L, minPer),
                maxPer);
    return 0;
}
