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

using CoroutineId = uint64_t;

/// A coroutine. Created suspended; Component::StartCoroutine or co_await runs it.
class Task {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double resumeAt = 0.0;                   ///< game time for WaitKind::Seconds
        std::coroutine_handle<> continuation;    ///< the Task that co_awaits this one
        std::coroutine_handle<promise_type> innermost;  ///< deepest running child (set on the root)
        promise_type* root = nullptr;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(NextFixedStep);
        auto await_transform(Task&& child);
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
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
    bool Done() const { return !handle_ || handle_.done(); }
    /// Hands the frame over to the scheduler (which destroys it when the coroutine ends).
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace hb
