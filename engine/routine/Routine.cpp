/*
 * Manages the ownership of coroutine frames and records what each one waits for. A Routine owns
 * its frame until Release hands it over; the awaiters only write a wait kind and its argument into
 * the promise, for the scheduler to act on.
 */
#include "engine/routine/Routine.h"

#include <utility>

#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
uint64_t NextRoutineId() {
    static uint64_t next = 0;
    // Ids start at 1, because 0 means no routine in a handle.
    return ++next;
}
}  // namespace

bool RoutineHandle::IsRunning() const {
    return id != 0 && RoutineScheduler::Get().IsRunning(id);
}

Routine::promise_type::promise_type(NameTag tag) : name(tag.name), id(NextRoutineId()) {}

Routine Routine::promise_type::get_return_object() {
    return Routine(Handle::from_promise(*this));
}

Routine::Routine(Handle h) : handle(h), id(h.promise().id), name(h.promise().name) {}

// The source loses the frame but keeps its id, so exactly one Routine destroys it.
Routine::Routine(Routine&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), id(other.id), name(other.name) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, nullptr);
        id = other.id;
        name = other.name;
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

Routine::Handle Routine::Release() {
    return std::exchange(handle, nullptr);
}

bool Routine::Awaiter::await_suspend(Handle awaiting) {
    const ObjectHandle host = awaiting.promise().host;
    RoutineHandle child = RoutineScheduler::Get().Start(host, std::move(routine));
    // Returning false resumes the awaiting coroutine immediately, with no wait recorded for a
    // child that has already ended.
    if (!child.IsRunning()) return false;  // ended within its first step: go on at once
    auto& p = awaiting.promise();
    p.wait = RoutineWait::Routine;
    p.waitRoutine = child.id;
    return true;
}

void WaitForFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = RoutineWait::Frame;
    // Stores the frame in which the wait began, not the one to resume in.
    p.waitFrame = Time::FrameCount();
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = RoutineWait::Seconds;
    // The deadline counts from the moment of the co_await, in double precision.
    p.waitUntil = Time::SecondsPrecise() + seconds;
}

void RoutineHandleAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = RoutineWait::Routine;
    p.waitRoutine = target.id;
}

}  // namespace engine
