#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/base/RuntimeContext.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

RoutineScheduler& RoutineScheduler::Get() {
    return *Ctx().routines;
}

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t s = 0; s < slots.size(); ++s) End(s, false);  // slots may grow while locals go
}

uint64_t RoutineScheduler::HostKey(ObjectHandle host) {
    return static_cast<uint64_t>(host.generation) << 32 | host.index;
}

uint32_t RoutineScheduler::Allocate() {
    if (!freeSlots.empty()) {
        const uint32_t s = freeSlots.back();
        freeSlots.pop_back();
        return s;
    }
    SCOUR_ASSERT(slots.size() < kNone, "more routines at once than slots can be numbered");
    slots.emplace_back();
    links.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

void RoutineScheduler::Push(uint32_t& head, uint32_t slot, Link Links::*link) {
    Link& l = links[slot].*link;
    if (head == kNone) {
        head = slot;
        l.prev = l.next = slot;
        return;
    }
    const uint32_t tail = (links[head].*link).prev;
    l.prev = tail;
    l.next = head;
    (links[tail].*link).next = slot;
    (links[head].*link).prev = slot;
}

void RoutineScheduler::Remove(uint32_t& head, uint32_t slot, Link Links::*link) {
    Link& l = links[slot].*link;
    if (l.next == slot) {
        head = kNone;
    } else {
        (links[l.prev].*link).next = l.next;
        (links[l.next].*link).prev = l.prev;
        if (head == slot) head = l.next;
    }
    l = Link{};
}

void RoutineScheduler::LinkHost(uint32_t slot) {
    const uint64_t key = HostKey(slots[slot].host);
    const uint32_t found = hostFirst.Find(key);
    uint32_t head = found == IdMap::kMissing ? kNone : found;
    Push(head, slot, &Links::hostLink);
    if (head != found) hostFirst.Set(key, head);
}

void RoutineScheduler::UnlinkHost(uint32_t slot) {
    const uint64_t key = HostKey(slots[slot].host);
    const uint32_t found = hostFirst.Find(key);
    SCOUR_ASSERT(found != IdMap::kMissing, "a routine missing from its host's list");
    uint32_t head = found;
    Remove(head, slot, &Links::hostLink);
    if (head == kNone)
        hostFirst.Erase(key);
    else if (head != found)
        hostFirst.Set(key, head);
}

void RoutineScheduler::Park(uint32_t slot) {
    const uint32_t target = byId.Find(slots[slot].handle.promise().waitRoutine);
    // One that has ended or is stopping is seen by Ready() at the next step.
    if (target == IdMap::kMissing || slots[target].stopRequested) return;
    slots[slot].awaited = target;
    Push(links[target].firstWaiter, slot, &Links::waiterLink);
}

void RoutineScheduler::Unpark(uint32_t slot) {
    Entry& e = slots[slot];
    if (e.awaited == kNone) return;
    const uint32_t target = e.awaited;
    e.awaited = kNone;
    Remove(links[target].firstWaiter, slot, &Links::waiterLink);
    if (slots[slot].handle) slots[slot].handle.promise().wait = RoutineWait::None;
}

RoutineHandle RoutineScheduler::Start(ObjectHandle host, Routine routine) {
    if (!routine.Valid()) return {};
    SCOUR_ASSERT(Object::Resolve(host),
                 "StartCoroutine on a destroyed host: keep routines on live components");
    const uint64_t id = routine.Id();
    Routine::Handle h = routine.Release();
    h.promise().host = host;
    const uint32_t s = Allocate();
    Entry& e = slots[s];
    e.id = id;
    e.handle = h;
    e.host = host;
    byId.Set(id, s);
    LinkHost(s);
    order.push_back(Ref{s, id});
    Resume(s);
    return RoutineHandle{id};
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const uint32_t s = byId.Find(id);
    return s != IdMap::kMissing && !slots[s].stopRequested;
}

size_t RoutineScheduler::RunningCount() const {
    return std::count_if(slots.begin(), slots.end(),
                         [](const Entry& e) { return e.id != 0 && !e.ended && !e.stopRequested; });
}

void RoutineScheduler::End(uint32_t slot, bool resumeWaiters) {
    {
        Entry& e = slots[slot];
        if (e.id == 0 || e.ended) return;
        e.ended = true;
        byId.Erase(e.id);
    }
    UnlinkHost(slot);
    Unpark(slot);
    Routine::Handle h = std::exchange(slots[slot].handle, nullptr);
    if (h) h.destroy();  // runs the destructors of the routine's locals, which may start and stop routines
    // Its waiters, oldest first; nothing can park on it any more.
    while (links[slot].firstWaiter != kNone) {
        const uint32_t w = links[slot].firstWaiter;
        Unpark(w);
        if (!resumeWaiters) continue;
        if (Object::Resolve(slots[w].host))
            Resume(w);  // whoever waits for this routine goes on in the same step
        else
            End(w, false);
    }
    slots[slot] = Entry{};
    links[slot] = Links{};
    freeSlots.push_back(slot);
    ++staleRefs;
}

void RoutineScheduler::Stop(uint64_t id) {
    const uint32_t s = byId.Find(id);
    if (s == IdMap::kMissing) return;
    if (slots[s].executing)
        slots[s].stopRequested = true;  // it stopped itself: end it when it next suspends
    else
        End(s, false);
}

void RoutineScheduler::StopOfHost(ObjectHandle host, const std::string_view* name) {
    // The host's routines are gathered first, since each end may run code that starts or stops routines;
    // a routine started by that code on the same host is caught by the next round.
    const size_t base = pending.size();
    for (bool stopped = true; stopped;) {
        stopped = false;
        const uint32_t head = hostFirst.Find(HostKey(host));
        if (head == IdMap::kMissing) break;
        uint32_t s = head;
        do {
            const Entry& e = slots[s];
            if (!e.stopRequested && (!name || *name == e.handle.promise().name))
                pending.push_back(Ref{s, e.id});
            s = links[s].hostLink.next;
        } while (s != head);
        for (size_t i = base; i < pending.size(); ++i) {
            const Ref r = pending[i];
            Entry& e = slots[r.slot];
            if (e.id != r.id || e.ended || e.stopRequested) continue;
            if (e.executing) {
                e.stopRequested = true;
            } else {
                End(r.slot, false);
                stopped = true;
            }
        }
        pending.resize(base);
    }
}

void RoutineScheduler::StopByName(ObjectHandle host, std::string_view name) {
    StopOfHost(host, &name);
}

void RoutineScheduler::StopAll(ObjectHandle host) {
    StopOfHost(host, nullptr);
}

bool RoutineScheduler::Ready(const Entry& e) const {
    const auto& p = e.handle.promise();
    switch (p.wait) {
        case RoutineWait::None:
            return true;
        case RoutineWait::Frame:
            return Time::FrameCount() > p.waitFrame;
        // A small tolerance: frame times are summed floats, and 60 frames of 1/60 s are one second.
        case RoutineWait::Seconds:
            return Time::SecondsPrecise() + 1e-6 >= p.waitUntil;
        case RoutineWait::Routine:  // not parked: the awaited routine had already ended
            return !IsRunning(p.waitRoutine);
    }
    return true;
}

void RoutineScheduler::Resume(uint32_t slot) {
    Routine::Handle h = slots[slot].handle;
    slots[slot].executing = true;
    h.promise().wait = RoutineWait::None;
    ++depth;
    h.resume();  // may start or stop other routines: slots can grow, so re-read by index below
    --depth;
    Entry& e = slots[slot];
    e.executing = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            Log::Error(std::string(h.promise().name) + ": " + ex.what());
        } catch (...) {
            Log::Error(std::string(h.promise().name) + ": unknown failure");
        }
    }
    if (h.done() || e.stopRequested)
        End(slot, true);
    else if (h.promise().wait == RoutineWait::Routine)
        Park(slot);
}

void RoutineScheduler::ResumeReady() {
    const size_t count = order.size();  // routines started during this step wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        const Ref r = order[i];
        const Entry& e = slots[r.slot];
        if (e.id != r.id || e.ended || e.executing || e.awaited != kNone) continue;
        if (!Object::Resolve(e.host))
            End(r.slot, false);
        else if (Ready(e))
            Resume(r.slot);
    }
    // Stale refs are dropped once they are a quarter of the list: each costs a look at its slot per step.
    if (depth == 0 && staleRefs * 4 >= order.size()) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(order, [this](const Ref& r) { return slots[r.slot].id != r.id; });
    staleRefs = 0;
}

}  // namespace engine
