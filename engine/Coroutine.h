#pragma once
// Frame-stepped C++20 coroutines, owned by a Component (see Component::StartCoroutine).
//
//   Task Blink(Ref<Image> img) {
//       co_await WaitSeconds{0.7f};   // resumes in the first frame at least 0.7 s later
//       co_await NextFrame{};         // resumes in the next frame's coroutine step
//       co_await EndOfFrame{};        // resumes after this frame was drawn
//       co_await NextFixedStep{};     // resumes after the next fixed step
//       co_await Other();             // runs another Task to its end, then continues
//   }
//
// Pass coroutine parameters by value: the frame outlives the caller's arguments.
// After each resumption check your Refs: what you pointed at may be gone.
//
// Timing, with the frame order of World.h:
// - WaitSeconds{t} awaited at game time T resumes in the coroutine step of the first
//   later frame whose Time::time is at least T + t (to within 10 microseconds, so that
//   decimal waits and decimal frame lengths agree); WaitSeconds{0} is the next frame.
// - NextFrame: the coroutine step of the next frame.
// - EndOfFrame: step 7 of the current frame (after drawing), or of the next frame when
//   awaited outside a frame or from step 7 itself.
// - NextFixedStep: right after the next fixed step (which may be several frames away
//   when frames are shorter than the fixed step).
// - co_await child: the child runs at once until its first wait; when it returns the
//   parent continues in the same step. An exception the child lets out is rethrown in
//   the parent; one that leaves the outermost task is logged and ends the coroutine.
// Within a step, coroutines resume in the order in which they began to wait.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace hb {

struct WaitSeconds {
    float seconds = 0.0f;
};
struct NextFrame {};
struct EndOfFrame {};
struct NextFixedStep {};

/// What a suspended coroutine waits for; the scheduler reads it after each suspension.
enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, NextFixedStep };

/// Names one started coroutine; 0 names none.
using CoroutineId = uint64_t;

/// A coroutine. Created suspended; Component::StartCoroutine or co_await runs it.
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        // Kept on the outermost task of a chain (`root`), whatever depth is waiting.
        WaitKind waitKind = WaitKind::None;
        float waitSeconds = 0.0f;
        Handle innermost;  ///< the task of the chain that is suspended now
        promise_type* root = this;
        Handle continuation;  ///< the task that co_awaits this one
        std::exception_ptr exception;

        Task get_return_object() { return Task{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    p.root->innermost = p.continuation;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w) {
            root->waitKind = WaitKind::Seconds;
            root->waitSeconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) { return Wait(WaitKind::NextFrame); }
        std::suspend_always await_transform(EndOfFrame) { return Wait(WaitKind::EndOfFrame); }
        std::suspend_always await_transform(NextFixedStep) { return Wait(WaitKind::NextFixedStep); }

        /// Owns the child's frame while the parent waits for it.
        struct ChildAwaiter {
            Handle child;
            ChildAwaiter(Handle h) : child(h) {}  // NOLINT: built by await_transform
            ChildAwaiter(const ChildAwaiter&) = delete;
            ChildAwaiter& operator=(const ChildAwaiter&) = delete;
            ~ChildAwaiter() {
                if (child) child.destroy();
            }
            bool await_ready() noexcept { return !child; }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept {
                promise_type& c = child.promise();
                c.continuation = parent;
                c.root = parent.promise().root;
                c.root->innermost = child;
                return child;
            }
            void await_resume() {
                if (!child) return;
                std::exception_ptr thrown = child.promise().exception;
                std::exchange(child, {}).destroy();
                if (thrown) std::rethrow_exception(thrown);
            }
        };
        ChildAwaiter await_transform(Task&& child) { return ChildAwaiter{child.Release()}; }
        ChildAwaiter await_transform(Task& child) { return ChildAwaiter{child.Release()}; }

    private:
        std::suspend_always Wait(WaitKind kind) {
            root->waitKind = kind;
            return {};
        }
    };

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Hands the frame over to the scheduler (which destroys it when the coroutine ends).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace hb
