// HttpClient in the browser: every request is the browser's own (emscripten's Fetch,
// an XMLHttpRequest underneath), so the page's single thread never waits on the network.
//
// What the header promises holds, the browser's way:
// - GETs leave at once (the browser keeps its own limit of connections per server);
//   POSTs one after another in the order they were made.
// - The browser answers between frames; the answer is posted to the MainThreadQueue
//   and delivered at the start of the next frame, only while the owner lives.
// - A request ends within requestTimeout of being made: the browser is given what is
//   left of that time when the request leaves (a POST may have waited for another).
// - A reply over maxReplyBytes ends as a network error. The browser has read it by
//   then: it cannot be stopped midway the way the desktop client stops reading.
// - Shutdown drops what has not left and every answer still to come. A request the
//   browser already carries is left to end by itself (its answer is dropped): cutting
//   one off in the middle is not safe in this emscripten's Fetch.
#include "engine/http/HttpClient.h"

#include <emscripten/fetch.h>

#include <cassert>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <utility>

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

bool IsHttpUrl(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme &&
            url.find_first_of("/?#", scheme.size()) != scheme.size())
            return true;
    return false;
}

std::string OriginOf(const std::string& url) {
    const size_t hostStart = url.find("://") + 3;
    return url.substr(0, url.find_first_of("/?#", hostStart));
}

}  // namespace

struct HttpClient::State : std::enable_shared_from_this<HttpClient::State> {
    MainThreadQueue* completions = nullptr;
    HttpClientOptions options;
    bool stopped = false;
    bool postOnTheWire = false;
    size_t inFlightCount = 0;
    std::deque<Request> waitingPosts;

    /// One request the browser carries; freed when its answer comes.
    struct Carried {
        std::shared_ptr<State> state;
        Request request;
        Clock::time_point sentAt;
        std::chrono::milliseconds allowed{0};
        std::vector<std::string> headerText;  ///< name, value, name, value...
        std::vector<const char*> headerList;  ///< the same, null-terminated, for Fetch
    };

    void Enqueue(Request r) {
        if (stopped) return;  // after Shutdown: dropped, as the header says
        r.deadline = Clock::now() + options.requestTimeout;
        ++inFlightCount;
        if (!r.isPost) {
            Send(std::move(r));
            return;
        }
        waitingPosts.push_back(std::move(r));
        SendPosts();
    }

    /// The oldest waiting POST leaves once none is on the wire (one that fails before
    /// leaving lets the next one go).
    void SendPosts() {
        while (!stopped && !postOnTheWire && !waitingPosts.empty()) {
            Request next = std::move(waitingPosts.front());
            waitingPosts.pop_front();
            Send(std::move(next));
        }
    }

    void Send(Request r) {
        if (r.isPost) postOnTheWire = true;
        if (!IsHttpUrl(r.url)) {
            Finish(r, Failed("Not an http(s) URL: " + r.url));
            return;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(r.deadline - Clock::now());
        if (left <= std::chrono::milliseconds::zero()) {
            Finish(r,
                   Failed("Request timed out: it waited " + std::to_string(options.requestTimeout.count()) +
                          " ms for the request before it; not sent"));
            return;
        }
        auto carried = std::make_unique<Carried>();
        carried->state = shared_from_this();
        carried->sentAt = Clock::now();
        carried->allowed = left;
        for (const auto& [name, value] : r.headers) {
            carried->headerText.push_back(name);
            carried->headerText.push_back(value);
        }
        if (r.isPost) {
            carried->headerText.emplace_back("Content-Type");
            carried->headerText.emplace_back("application/x-www-form-urlencoded");
        }
        for (const std::string& text : carried->headerText) carried->headerList.push_back(text.c_str());
        carried->headerList.push_back(nullptr);
        carried->request = std::move(r);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        const Request& sent = carried->request;
        std::strcpy(attr.requestMethod, sent.isPost ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.timeoutMSecs = static_cast<unsigned long>(left.count());
        attr.requestHeaders = carried->headerList.data();
        if (sent.isPost) {
            attr.requestData = sent.body.data();
            attr.requestDataSize = sent.body.size();
        }
        attr.onsuccess = OnAnswer;
        attr.onerror = OnAnswer;
        // The browser holds the request from here; its answer frees it (an answer may
        // even come before emscripten_fetch returns).
        Carried* held = carried.release();
        attr.userData = held;
        const std::string url = held->request.url;
        emscripten_fetch(&attr, url.c_str());
    }

    /// The browser's answer (success or not), on the page's thread between frames.
    static void OnAnswer(emscripten_fetch_t* fetch) {
        std::unique_ptr<Carried> carried(static_cast<Carried*>(fetch->userData));
        State& self = *carried->state;
        HttpResponse response = self.Read(*fetch, *carried);
        emscripten_fetch_close(fetch);
        self.Finish(carried->request, std::move(response));
        if (carried->request.isPost) self.SendPosts();
    }

    HttpResponse Read(const emscripten_fetch_t& fetch, const Carried& carried) const {
        HttpResponse out;
        const Request& r = carried.request;
        const char* method = r.isPost ? "POST" : "GET";
        if (fetch.status == 0) {
            // No reply at all: refused, unreachable, not allowed from this page, or out of time.
            out.isNetworkError = true;
            if (Clock::now() - carried.sentAt >= carried.allowed)
                out.error = "Request timed out: no complete reply within " +
                            std::to_string(options.requestTimeout.count()) + " ms";
            else
                out.error = "Cannot reach " + OriginOf(r.url) + " (" + method + " " + r.url + ")";
            return out;
        }
        if (fetch.numBytes > options.maxReplyBytes) {
            out.isNetworkError = true;
            out.error = std::string("The reply to ") + method + " " + r.url + " is larger than " +
                        std::to_string(options.maxReplyBytes) + " bytes; not read";
            return out;
        }
        out.status = fetch.status;
        if (fetch.data && fetch.numBytes > 0)
            out.body.assign(fetch.data, static_cast<size_t>(fetch.numBytes));
        if (out.status >= 400) {
            out.isHttpError = true;
            out.error = "HTTP " + std::to_string(out.status) +
                        (fetch.statusText[0] ? std::string(" ") + fetch.statusText : "");
        }
        return out;
    }

    static HttpResponse Failed(std::string why) {
        HttpResponse out;
        out.isNetworkError = true;
        out.error = std::move(why);
        return out;
    }

    /// Posts the answer for the next frame (counted down at once: the header's
    /// PendingCount() == 0 means every answer is waiting in the queue).
    void Finish(Request& r, HttpResponse response) {
        if (r.isPost) postOnTheWire = false;
        if (stopped) return;
        --inFlightCount;
        completions->Post([self = shared_from_this(), owner = r.owner, onDone = std::move(r.onDone),
                           response = std::move(response)]() {
            if (self->stopped) return;
            if (owner.IsAlive() && onDone) onDone(response);
        });
    }
};

namespace {
HttpClient* g_current = nullptr;
}

HttpClient::HttpClient(MainThreadQueue& completions, HttpClientOptions options)
    : state_(std::make_shared<State>()), previous_(g_current) {
    state_->completions = &completions;
    state_->options = options;
    g_current = this;
}

HttpClient::~HttpClient() {
    Shutdown();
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
    if (state_->stopped) return;
    state_->stopped = true;
    state_->waitingPosts.clear();
    state_->inFlightCount = 0;
}

size_t HttpClient::PendingCount() const {
    return state_->inFlightCount;
}

}  // namespace hb
