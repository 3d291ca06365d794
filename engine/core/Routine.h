#pragma once
// Resumable routines on C++20 coroutines. A routine is a member coroutine of a component:
//
//   Routine MireloGameScene::WinSequence() {
//       co_await WaitForSeconds(2.0f);   // game time
//       ShowDialog();
//   }
//   StartRoutine(WinSequence());
//
// It runs at once up to its first co_await, then resumes after Update in the frame its wait ends.
// It is stopped (its frame destroyed) when its component is destroyed or its node deactivated.
#include <coroutine>
#include <functional>
#include <memory>
#include <cstdint>

class AsyncOperation;
class Component;

struct WaitForSeconds { double seconds; explicit WaitForSeconds(double s) : seconds(s) {} };
struct WaitForSecondsRealtime { double seconds; explicit WaitForSecondsRealtime(double s) : seconds(s) {} };
struct NextFrame {};
struct WaitUntil { std::function<bool()> condition; explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {} };

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, GameTime, RealTime, Condition, Operation, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        int64_t frame = 0;   // resume once Time::frameCount is past this
        std::function<bool()> condition;
        std::shared_ptr<AsyncOperation> operation;
        Handle child;                      // a nested routine this one waits for
        std::coroutine_handle<> parent;    // who waits for this one
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
        // Awaiting another routine runs it at once and resumes this one when it ends.
        struct ChildAwaiter {
            Handle child;
            Handle self;
            bool await_ready() noexcept;
            std::coroutine_handle<> await_suspend(Handle self) noexcept;
            void await_resume() noexcept;
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    // Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { Handle h = h_; h_ = {}; return h; }
    bool Valid() const { return static_cast<bool>(h_); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// The scheduler of every running routine (the frame loop ticks it after Update).
class Routines {
public:
    static uint64_t Start(Component* owner, Routine routine);
    static void Stop(uint64_t id);
    static void StopAllOf(const Component* owner);
    static void Tick();
    static void Clear();
    static size_t Count();
    static double SecondsUntilDue();   // the nearest timed wait (0 when something waits for a frame)
};
