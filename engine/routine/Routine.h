#pragma once
// Resumable routines as C++20 coroutines. A routine belongs to a host component, runs synchronously up
// to its first wait inside the call that starts it, and is resumed by the frame loop after Update once
// its wait is over. It stops when its host is destroyed.
//
//   engine::Routine CoBlink() {
//       co_await engine::WaitForSeconds{0.5f};   // scaled game time
//       co_await engine::WaitForFrame{};         // the next frame
//       co_await CoOther();                      // start another routine on the same host and wait for it
//   }
//   RoutineHandle h = host->StartCoroutine(CoBlink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/object/Object.h"

namespace engine {

class Routine;

// Identifies a started routine; stays valid (reading as not running) after the routine ends.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWait { None, Frame, Seconds, Routine };

class Routine {
  public:
    // Marks the name of the coroutine function (taken from the call site of the promise).
    struct NameTag {
        explicit NameTag(const char* n) : name(n) {}
        const char* name;
    };

    struct promise_type {
        explicit promise_type(NameTag tag = NameTag(__builtin_FUNCTION()));
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        const char* name;
        uint64_t id;
        ObjectHandle host;
        RoutineWait wait = RoutineWait::None;
        int64_t waitFrame = 0;
        double waitUntil = 0;
        uint64_t waitRoutine = 0;
        std::exception_ptr error;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h);
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Kept after the routine is handed to its host, so that it can be stopped by routine.
    uint64_t Id() const { return id; }
    const std::string& Name() const { return name; }
    bool Valid() const { return handle != nullptr; }
    Handle Release();

    // co_await CoSub(): starts it on the awaiting routine's host and waits until it ends.
    struct Awaiter {
        Routine& routine;
        uint64_t childId = 0;
        bool await_ready() const noexcept { return !routine.Valid(); }
        bool await_suspend(Handle awaiting);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{*this}; }

  private:
    Handle handle;
    uint64_t id = 0;
    std::string name;
};

struct WaitForFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// co_await handle: waits until that routine has ended (at once when it already has).
struct RoutineHandleAwaiter {
    RoutineHandle target;
    bool await_ready() const noexcept { return !target.IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline RoutineHandleAwaiter operator co_await(RoutineHandle h) {
    return RoutineHandleAwaiter{h};
}

}  // namespace engine
