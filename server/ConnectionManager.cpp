#include "server/ConnectionManager.h"

// Asio 1.74's coroutine support uses std::exchange without including <utility>.
#include <utility>

// Asio 1.74 looks for clang's coroutines in <experimental/coroutine>, which libstdc++ does not
// have; clang 14 supports the standard ones.
#if defined(__clang__) && defined(__cpp_impl_coroutine) && !defined(BOOST_ASIO_HAS_CO_AWAIT)
#define BOOST_ASIO_HAS_CO_AWAIT 1
#define BOOST_ASIO_HAS_STD_COROUTINE 1
#endif

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/FormReader.h"
#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/HttpSettings.h"
#include "server/RequestRouter.h"
#include "server/RouteTable.h"
#include "server/ServerLog.h"

// Sections: the manager · connections · sessions (accepting, reading, answering) · serving.

namespace hb {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

using Request = http::request<http::string_body>;

constexpr Clock::rep kNoDeadline = std::numeric_limits<Clock::rep>::max();
/// How often deadlines are looked at: a deadline is met within this much.
constexpr auto kSweepTick = std::chrono::milliseconds(100);

size_t StoreThreads(const HttpSettings& settings, size_t loops) {
    return settings.storeThreads > 0 ? static_cast<size_t>(settings.storeThreads)
                                     : std::max<size_t>(16, 2 * loops);
}

std::vector<std::unique_ptr<asio::io_context>> MakeLoops(int threads) {
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::unique_ptr<asio::io_context>> loops;
    for (int i = 0; i < threads; ++i) loops.push_back(std::make_unique<asio::io_context>(1));
    return loops;
}

std::string_view View(beast::string_view text) {
    return std::string_view(text.data(), text.size());
}

/// The first value of header `field`, or empty.
std::string_view HeaderValue(const Request& request, http::field field) {
    auto it = request.find(field);
    return it == request.end() ? std::string_view() : View(it->value());
}

}  // namespace

// ---- the manager --------------------------------------------------------------------------

class ConnectionManager::Impl {
public:
    Impl(const HttpSettings& settings, RequestRouter& router, const ServerLog& log);

    bool Bind(std::string& error);
    bool Serve();
    void Stop();

    int port = 0;
    int threads = 1;
    int maxConnections = 1;
    int maxPerAddress = 0;  ///< 0: no cap of its own

private:
    enum class State { Idle, Reading, Busy, Closing };
    struct Connection {
        explicit Connection(tcp::socket s) : socket(std::move(s)) {}
        tcp::socket socket;
        std::string remote;
        /// When the connection's current wait ends (steady clock): set by its session at
        /// every step, with no timer of its own; the sweep closes it once this has passed.
        std::atomic<Clock::rep> deadline{kNoDeadline};
        bool expired = false;  ///< closed by the sweep; touched on the connection's loop only
        // Changed by the connection's own session, except Idle/Reading -> Closing by whoever
        // closes it; read by the cap and the shutdown.
        std::atomic<State> state{State::Idle};
        std::atomic<Clock::rep> since{0};  ///< when it became idle, or began reading its request
        std::list<std::shared_ptr<Connection>>::iterator where;  ///< guarded by the connection lock
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    /// Accepts on `acceptor`, one per loop, all on the one listening socket: a connection is
    /// taken by whichever loop is free first and stays on it.
    asio::awaitable<void> AcceptLoop(tcp::acceptor& acceptor);
    /// Every tick, closes the connections whose deadline has passed. One coarse clock for
    /// every connection instead of a timer each: no timer syscall per request.
    asio::awaitable<void> SweepDeadlines();
    /// `c`'s next wait ends `after` from now.
    static void SetDeadline(Connection& c, Clock::duration after);
    /// A connection's life: its requests, then its end, whatever happened.
    asio::awaitable<void> Session(ConnectionPtr c);
    asio::awaitable<void> Converse(ConnectionPtr c);
    /// Writes the reply, then has the router count and log the request.
    asio::awaitable<bool> Send(Connection& c, const HttpRequest& in, const HttpReply& reply, bool keepAlive);
    /// After a refusal whose request was not read: let the client see the reply before the
    /// connection goes (closing with unread input would reset it), without reading much.
    asio::awaitable<void> LingeringClose(Connection& c);

    // Connection bookkeeping. The list changes under mutex_ when a connection comes or
    // goes; a request only touches its own connection's atomics.
    bool Admit(const ConnectionPtr& c);
    void Forget(const ConnectionPtr& c);
    /// Marks `c` idle; false when the server is stopping or closing it, and it should end.
    bool BecomeIdle(Connection& c);
    /// Marks `c` busy with a request; false when it is being closed.
    bool BecomeActive(Connection& c, State state);
    /// Makes room at the cap: closes the connection that has been idle longest or, with none
    /// idle, the one whose request has been arriving longest (a slow client holding a place);
    /// false when every connection is busy being answered. Needs mutex_.
    bool CloseOldestIdleLocked();
    /// Closes `c` if it is in state `from`.
    static bool CloseIf(const ConnectionPtr& c, State from);
    static void CloseSoon(const ConnectionPtr& c);

    const HttpSettings settings_;
    RequestRouter& router_;
    const ServerLog& log_;
    const int keepAliveSeconds_;

    // One event loop per thread, as nginx has one per worker: a connection stays on the loop
    // that accepted it, and loops share nothing but the connection list.
    std::vector<std::unique_ptr<asio::io_context>> loops_;
    /// One per loop, each on a duplicate of the one listening socket; the first is bound.
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors_;
    /// Threads that answer the requests that write; declared after the loops so that it is
    /// joined (and its work done) before the loops and the sessions waiting on it go.
    asio::thread_pool writers_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::list<ConnectionPtr> connections_;
    size_t open_ = 0;
    std::unordered_map<std::string, int> perAddress_;  ///< open connections by client address
    std::atomic<bool> stopping_{false};
};

ConnectionManager::Impl::Impl(const HttpSettings& settings, RequestRouter& router, const ServerLog& log)
    : settings_(settings),
      router_(router),
      log_(log),
      keepAliveSeconds_(
          static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(settings.idleTimeout).count())),
      loops_(MakeLoops(settings_.threads)),
      writers_(StoreThreads(settings_, loops_.size())) {
    threads = static_cast<int>(loops_.size());
    maxConnections = settings_.maxConnections;
    if (maxConnections <= 0) {
        // Leave room for the log, the listening socket and the database: an SQLite connection
        // per thread holds its file, its WAL and its shared memory; PostgreSQL, a socket each.
        rlimit limit{};
        long files = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                         ? static_cast<long>(limit.rlim_cur)
                         : 1024;
        long reserve = 64 + 4 * static_cast<long>(loops_.size() + StoreThreads(settings_, loops_.size()));
        maxConnections = static_cast<int>(std::clamp(files - reserve, 16L, 1'000'000L));
    }
    // One address (a client, or a crowd of them behind one NAT) may hold a quarter of the
    // places: enough for a household or a school, never all of them.
    maxPerAddress = settings_.maxConnectionsPerAddress >= 0 ? settings_.maxConnectionsPerAddress
                                                            : std::max(1, maxConnections / 4);
}

// ---- connections --------------------------------------------------------------------------

bool ConnectionManager::Impl::CloseIf(const ConnectionPtr& c, State from) {
    if (!c->state.compare_exchange_strong(from, State::Closing)) return false;
    CloseSoon(c);
    return true;
}

bool ConnectionManager::Impl::CloseOldestIdleLocked() {
    // Only at the cap: a scan of every connection is cheap next to refusing a player.
    for (State which : {State::Idle, State::Reading}) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            ConnectionPtr oldest;
            Clock::rep since = 0;
            for (auto& c : connections_) {
                if (c->state.load() != which) continue;
                Clock::rep t = c->since.load();
                if (!oldest || t < since) {
                    oldest = c;
                    since = t;
                }
            }
            if (!oldest) break;
            if (CloseIf(oldest, which)) return true;  // else it moved on meanwhile: look again
        }
    }
    return false;
}

void ConnectionManager::Impl::CloseSoon(const ConnectionPtr& c) {
    // The connection's own loop runs the close, never beside its session's work.
    asio::post(c->socket.get_executor(), [c] {
        beast::error_code ignored;
        c->socket.shutdown(tcp::socket::shutdown_both, ignored);
        c->socket.close(ignored);
    });
}

bool ConnectionManager::Impl::Admit(const ConnectionPtr& c) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    // An address at its own cap is refused outright: its connections compete with each
    // other, never with another address's.
    int& fromThere = perAddress_[c->remote];
    if (maxPerAddress > 0 && fromThere >= maxPerAddress) {
        if (fromThere == 0) perAddress_.erase(c->remote);
        return false;
    }
    // Closing connections still hold their sockets until their sessions notice.
    if (open_ >= static_cast<size_t>(maxConnections) && !CloseOldestIdleLocked()) {
        if (fromThere == 0) perAddress_.erase(c->remote);
        return false;
    }
    ++fromThere;
    c->since = Clock::now().time_since_epoch().count();
    connections_.push_back(c);
    c->where = std::prev(connections_.end());
    ++open_;
    return true;
}

void ConnectionManager::Impl::Forget(const ConnectionPtr& c) {
    std::lock_guard lock(mutex_);
    connections_.erase(c->where);
    --open_;
    if (auto it = perAddress_.find(c->remote); it != perAddress_.end() && --it->second <= 0)
        perAddress_.erase(it);
    if (stopping_ && open_ == 0) changed_.notify_all();
}

bool ConnectionManager::Impl::BecomeIdle(Connection& c) {
    if (stopping_) return false;
    c.since.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    State was = c.state.load();
    while (was != State::Closing) {
        if (c.state.compare_exchange_weak(was, State::Idle)) return !stopping_;
    }
    return false;
}

bool ConnectionManager::Impl::BecomeActive(Connection& c, State state) {
    if (state == State::Reading)
        c.since.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    State was = c.state.load();
    while (was != State::Closing) {
        if (c.state.compare_exchange_weak(was, state)) return true;
    }
    return false;
}

void ConnectionManager::Impl::SetDeadline(Connection& c, Clock::duration after) {
    c.deadline.store((Clock::now() + after).time_since_epoch().count(), std::memory_order_relaxed);
}

asio::awaitable<void> ConnectionManager::Impl::SweepDeadlines() {
    asio::steady_timer tick(co_await asio::this_coro::executor);
    beast::error_code ec;
    for (;;) {
        tick.expires_after(kSweepTick);
        co_await tick.async_wait(asio::redirect_error(asio::use_awaitable, ec));
        if (ec == asio::error::operation_aborted) co_return;
        const Clock::rep now = Clock::now().time_since_epoch().count();
        std::lock_guard lock(mutex_);
        for (const ConnectionPtr& c : connections_) {
            if (c->deadline.load(std::memory_order_relaxed) > now) continue;
            // Looked at again on its own loop: by then its session may have moved on.
            asio::post(c->socket.get_executor(), [c] {
                if (c->expired ||
                    c->deadline.load(std::memory_order_relaxed) > Clock::now().time_since_epoch().count())
                    return;
                c->expired = true;
                beast::error_code ignored;
                c->socket.shutdown(tcp::socket::shutdown_both, ignored);
                c->socket.close(ignored);
            });
        }
    }
}

// ---- sessions -----------------------------------------------------------------------------

asio::awaitable<void> ConnectionManager::Impl::LingeringClose(Connection& c) {
    beast::error_code ec;
    c.socket.shutdown(tcp::socket::shutdown_send, ec);
    SetDeadline(c, std::chrono::milliseconds(500));
    std::array<char, 4096> sink{};
    size_t drained = 0;
    while (!ec && !c.expired && drained < size_t{256} * 1024) {
        drained += co_await c.socket.async_read_some(asio::buffer(sink),
                                                     asio::redirect_error(asio::use_awaitable, ec));
    }
}

asio::awaitable<void> ConnectionManager::Impl::Converse(ConnectionPtr c) {
    // Room for one request's headers and body, and a little of a pipelined next one.
    const size_t largestBody = std::max(settings_.maxBodyBytes, settings_.maxLargeBodyBytes);
    beast::flat_buffer buffer(settings_.maxHeaderBytes + largestBody + 4096);
    beast::error_code ec;
    auto token = asio::redirect_error(asio::use_awaitable, ec);
    for (;;) {
        // Quiet time before a request: the idle deadline. The request's own deadline starts
        // with its first byte.
        if (buffer.size() == 0) {
            if (!BecomeIdle(*c)) break;
            SetDeadline(*c, settings_.idleTimeout);
            size_t n = co_await c->socket.async_read_some(buffer.prepare(4096), token);
            if (ec || c->expired) break;
            buffer.commit(n);
        }
        if (!BecomeActive(*c, State::Reading)) break;
        HttpRequest in;
        in.remote = c->remote;
        in.start = Clock::now();
        SetDeadline(*c, settings_.requestTimeout);

        http::request_parser<http::string_body> parser;
        parser.header_limit(static_cast<std::uint32_t>(settings_.maxHeaderBytes));
        parser.body_limit(largestBody);  // the route's own bound is set once its path is known
        co_await http::async_read_header(c->socket, buffer, parser, token);
        if (c->expired) break;  // the request's deadline passed: nothing to answer

        std::optional<HttpReply> refusal;
        if (ec == http::error::header_limit) {
            refusal = HttpReply::Refusal(431, "headers too large");
        } else if (ec == http::error::body_limit) {
            refusal = HttpReply::Refusal(413, "body too large");
        } else if (ec == http::error::end_of_stream || ec == http::error::partial_message ||
                   ec == asio::error::eof || ec == asio::error::operation_aborted ||
                   ec == asio::error::connection_reset) {
            break;  // a client that stopped sending, or went: nothing to answer
        } else if (ec) {
            refusal = HttpReply::Refusal(400, "malformed request");
        } else {
            const auto& header = parser.get();
            std::string_view target = View(header.target());
            size_t mark = target.find('?');
            in.path = PercentDecode(target.substr(0, mark), false);
            if (mark != std::string_view::npos) in.query = target.substr(mark + 1);
            in.method = View(header.method_string());
            in.head = header.method() == http::verb::head;
            in.arrived = Clock::now();
            const size_t hosts = header.count(http::field::host);
            const size_t bodyLimit = RouteTable::TakesLargeBody(in.method, in.path)
                                         ? settings_.maxLargeBodyBytes
                                         : settings_.maxBodyBytes;
            parser.body_limit(bodyLimit);
            if (std::distance(header.begin(), header.end()) > settings_.maxHeaderCount) {
                refusal = HttpReply::Refusal(431, "too many headers");
            } else if (parser.content_length() && *parser.content_length() > bodyLimit) {
                refusal = HttpReply::Refusal(413, "body too large");
            } else if (hosts > 1 || (hosts == 0 && header.version() >= 11)) {
                // HTTP/1.1 names its host exactly once; two names are a request that proxies
                // and this server could read differently.
                refusal = HttpReply::Refusal(400, hosts > 1 ? "two Host headers" : "no Host header");
            }
        }
        if (refusal) {
            // The rest of this request is never read: the connection ends with the refusal.
            BecomeActive(*c, State::Busy);
            co_await Send(*c, in, *refusal, false);
            co_await LingeringClose(*c);
            break;
        }

        if (!parser.is_done()) {
            auto expect = parser.get().find(http::field::expect);
            if (expect != parser.get().end() && beast::iequals(expect->value(), "100-continue")) {
                co_await asio::async_write(c->socket, asio::buffer(HttpReply::kContinue), token);
                if (ec || c->expired) break;
            }
            co_await http::async_read(c->socket, buffer, parser, token);
            if (c->expired) break;
            if (ec == http::error::body_limit) {
                HttpReply tooLarge = HttpReply::Refusal(413, "body too large");
                BecomeActive(*c, State::Busy);
                co_await Send(*c, in, tooLarge, false);
                co_await LingeringClose(*c);
                break;
            }
            if (ec == asio::error::operation_aborted) break;
            if (ec) {
                HttpReply bad = HttpReply::Refusal(400, "malformed body");
                co_await Send(*c, in, bad, false);
                break;
            }
        }

        bool closing = !BecomeActive(*c, State::Busy);
        // Being answered: the store keeps its own time; the reply's deadline starts with it.
        c->deadline.store(kNoDeadline, std::memory_order_relaxed);
        const Request request = parser.release();
        in.method = View(request.method_string());
        in.contentType = HeaderValue(request, http::field::content_type);
        in.authorization = HeaderValue(request, http::field::authorization);
        in.acceptEncoding = HeaderValue(request, http::field::accept_encoding);
        in.ifNoneMatch = HeaderValue(request, http::field::if_none_match);
        in.body = request.body();
        HttpReply reply;
        if (router_.Writes(in)) {
            // A write may wait on the database (its lock, an fsync, the network): it waits
            // on a store thread, never on the loop that serves this connection's neighbours.
            reply = co_await asio::co_spawn(
                writers_, [this, &in]() -> asio::awaitable<HttpReply> { co_return router_.Answer(in); },
                asio::use_awaitable);
        } else {
            reply = router_.Answer(in);
        }
        bool keepAlive = request.keep_alive() && !closing && !stopping_;
        bool sent = co_await Send(*c, in, reply, keepAlive);
        if (!sent || !keepAlive) break;
    }
}

asio::awaitable<bool> ConnectionManager::Impl::Send(Connection& c, const HttpRequest& in,
                                                    const HttpReply& reply, bool keepAlive) {
    HttpReply::Wire wire = reply.ToWire(keepAlive, in.head, keepAliveSeconds_);
    std::array<asio::const_buffer, 2> buffers = {asio::buffer(wire.head), asio::buffer(wire.body)};
    beast::error_code ec;
    SetDeadline(c, settings_.writeTimeout);
    co_await asio::async_write(c.socket, buffers, asio::redirect_error(asio::use_awaitable, ec));
    router_.Record(in, reply);
    co_return !ec && !c.expired;
}

asio::awaitable<void> ConnectionManager::Impl::Session(ConnectionPtr c) {
    try {
        co_await Converse(c);
    } catch (const std::exception& e) {
        log_.Write(LogSeverity::Error, "connection failed", {{"error", e.what()}, {"remote", c->remote}});
    } catch (...) {
        log_.Write(LogSeverity::Error, "connection failed", {{"remote", c->remote}});
    }
    beast::error_code ignored;
    c->socket.shutdown(tcp::socket::shutdown_both, ignored);
    c->socket.close(ignored);
    Forget(c);
}

asio::awaitable<void> ConnectionManager::Impl::AcceptLoop(tcp::acceptor& acceptor) {
    beast::error_code ec;
    asio::steady_timer pause(acceptor.get_executor());
    for (;;) {
        tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            if (!acceptor.is_open() || ec == asio::error::operation_aborted) co_return;
            // Out of file descriptors: make room by closing the longest-idle connection, and
            // give the kernel a moment rather than spinning on the error.
            {
                std::lock_guard lock(mutex_);
                if (stopping_) co_return;
                CloseOldestIdleLocked();
            }
            pause.expires_after(std::chrono::milliseconds(20));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        auto remote = socket.remote_endpoint(ignored);
        auto c = std::make_shared<Connection>(std::move(socket));
        c->remote = remote.address().to_string(ignored);
        if (!Admit(c)) {
            c->socket.close(ignored);  // at a cap with nobody to make room: refused
            continue;
        }
        // The session runs on this loop, the one that took the connection.
        asio::co_spawn(c->socket.get_executor(), Session(c), asio::detached);
    }
}

// ---- serving ------------------------------------------------------------------------------

bool ConnectionManager::Impl::Bind(std::string& error) {
    beast::error_code ec;
    tcp::resolver resolver(*loops_.front());
    auto results = resolver.resolve(settings_.bind, std::to_string(settings_.port),
                                    tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (!ec && results.begin() != results.end()) {
        tcp::endpoint endpoint = results.begin()->endpoint();
        auto first = std::make_unique<tcp::acceptor>(*loops_.front());
        first->open(endpoint.protocol(), ec);
        // SO_REUSEADDR only: SO_REUSEPORT would let a second server on the same port start
        // silently and steal half the traffic. Every loop accepts on a duplicate of this one
        // socket instead; the kernel caps the backlog at net.core.somaxconn.
        if (!ec) first->set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) first->bind(endpoint, ec);
        if (!ec) first->listen(settings_.backlog, ec);
        if (!ec) port = first->local_endpoint(ec).port();
        if (!ec) acceptors_.push_back(std::move(first));
        for (size_t i = 1; !ec && i < loops_.size(); ++i) {
            int copy = ::dup(acceptors_.front()->native_handle());
            if (copy < 0) {
                ec = beast::error_code(errno, beast::system_category());
                break;
            }
            auto another = std::make_unique<tcp::acceptor>(*loops_[i]);
            another->assign(endpoint.protocol(), copy, ec);
            if (ec) ::close(copy);
            acceptors_.push_back(std::move(another));
        }
    }
    if (ec || results.begin() == results.end()) {
        error = "cannot listen on " + settings_.bind + ":" + std::to_string(settings_.port) +
                " (address in use, or not an address of this machine)";
        acceptors_.clear();
        return false;
    }
    return true;
}

bool ConnectionManager::Impl::Serve() {
    if (stopping_) return true;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
    for (auto& loop : loops_) work.push_back(asio::make_work_guard(*loop));
    for (auto& acceptor : acceptors_)
        asio::co_spawn(acceptor->get_executor(), AcceptLoop(*acceptor), asio::detached);
    asio::co_spawn(*loops_.front(), SweepDeadlines(), asio::detached);
    std::vector<std::thread> loops;
    for (auto& loop : loops_) loops.emplace_back([&loop] { loop->run(); });

    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_.load(); });
    // Stop taking connections; idle ones close now; requests being read get a short grace
    // to arrive whole; requests being answered finish. Whatever is left at the end of the
    // grace is cut.
    for (auto& acceptor : acceptors_) {
        asio::post(acceptor->get_executor(), [&acceptor = *acceptor] {
            beast::error_code ignored;
            acceptor.close(ignored);
        });
    }
    auto closeAll = [this](State which) {
        for (auto& c : connections_) CloseIf(c, which);
    };
    const auto graceEnds = Clock::now() + settings_.shutdownGrace;
    closeAll(State::Idle);
    changed_.wait_for(lock, settings_.shutdownGrace / 2, [this] { return open_ == 0; });
    closeAll(State::Reading);
    changed_.wait_until(lock, graceEnds, [this] { return open_ == 0; });
    lock.unlock();
    work.clear();
    for (auto& loop : loops_) loop->stop();
    for (auto& t : loops) t.join();
    writers_.join();
    return true;
}

void ConnectionManager::Impl::Stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

ConnectionManager::ConnectionManager(const HttpSettings& settings, RequestRouter& router,
                                     const ServerLog& log)
    : impl_(std::make_unique<Impl>(settings, router, log)) {}

ConnectionManager::~ConnectionManager() = default;

bool ConnectionManager::Bind(std::string& error) {
    return impl_->Bind(error);
}

int ConnectionManager::Port() const {
    return impl_->port;
}

bool ConnectionManager::Serve() {
    return impl_->Serve();
}

void ConnectionManager::Stop() {
    impl_->Stop();
}

int ConnectionManager::Threads() const {
    return impl_->threads;
}

int ConnectionManager::MaxConnections() const {
    return impl_->maxConnections;
}

int ConnectionManager::MaxConnectionsPerAddress() const {
    return impl_->maxPerAddress;
}

}  // namespace hb
