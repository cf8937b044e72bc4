#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Door::Open(float seconds) {
//       co_await WaitSeconds(seconds);       // game time: held by time scale 0
//       co_await NextFrame();
//       co_await WaitRealSeconds(1.0f);      // unscaled time
//       co_await Blink();                    // another sequence, to its end
//   }
//   StartSequence(Open(2.0f));
//
// Take parameters by value and never make a capturing lambda a coroutine: the
// frame outlives the caller's stack. A started sequence runs at once up to its
// first wait; a wait never ends in the frame it began in. The sequence ends
// early when its object is destroyed or deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace dog {

struct SequenceWait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0.0;
    std::function<bool()> until;    // Kind::Until
    std::coroutine_handle<> child;  // Kind::Child, handed to the world
};

class Sequence {
  public:
    struct promise_type {
        SequenceWait wait;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a sequence runs it as a child and resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = {SequenceWait::Kind::Child, 0.0, {}, child};
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

  private:
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    SequenceWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitSeconds(double s) {
    return {{SequenceWait::Kind::GameSeconds, s, {}, {}}};
}
inline detail::WaitAwaiter WaitRealSeconds(double s) {
    return {{SequenceWait::Kind::RealSeconds, s, {}, {}}};
}
inline detail::WaitAwaiter NextFrame() {
    return {{SequenceWait::Kind::Frame, 0.0, {}, {}}};
}
// Checked once a frame, from the frame after the wait begins.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{SequenceWait::Kind::Until, 0.0, std::move(condition), {}}};
}

// Names a running sequence so it can be stopped. Empty after it ends.
struct SequenceHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace dog
