#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler* scheduler = new RoutineScheduler;  // frames are never destroyed at exit
    return *scheduler;
}

RoutineHandle RoutineScheduler::Start(ObjectHandle host, Routine routine) {
    if (!routine.Valid()) return {};
    assert(Object::Resolve(host) && "StartCoroutine on a destroyed host: keep routines on live components");
    const uint64_t id = routine.Id();
    Routine::Handle h = routine.Release();
    h.promise().host = host;
    entries.push_back(Entry{id, h, host});
    Resume(entries.size() - 1);
    return RoutineHandle{id};
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
    for (const auto& e : entries)
        if (e.id == id && !e.finished) return &e;
    return nullptr;
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const Entry* e = FindEntry(id);
    return e && !e->stopRequested;
}

size_t RoutineScheduler::RunningCount() const {
    return std::count_if(entries.begin(), entries.end(),
                         [](const Entry& e) { return !e.finished && !e.stopRequested; });
}

void RoutineScheduler::Finish(size_t index) {
    Entry& e = entries[index];
    if (e.finished) return;
    e.finished = true;
    Routine::Handle h = e.handle;
    e.handle = nullptr;
    if (h) h.destroy();  // runs the destructors of the routine's locals
}

void RoutineScheduler::Stop(uint64_t id) {
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (e.id != id || e.finished) continue;
        if (e.executing)
            e.stopRequested = true;  // it stopped itself: end it when it next suspends
        else
            Finish(i);
    }
}

void RoutineScheduler::StopByName(ObjectHandle host, std::string_view name) {
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.finished && e.host == host && e.handle && name == e.handle.promise().name) Stop(e.id);
    }
}

void RoutineScheduler::StopAll(ObjectHandle host) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].finished && entries[i].host == host) Stop(entries[i].id);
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
        case RoutineWait::Routine:
            return !IsRunning(p.waitRoutine);
    }
    return true;
}

void RoutineScheduler::Resume(size_t index) {
    Routine::Handle h = entries[index].handle;
    entries[index].executing = true;
    h.promise().wait = RoutineWait::None;
    ++depth;
    h.resume();  // may start or stop other routines: entries can grow, so re-read by index below
    --depth;
    Entry& e = entries[index];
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
    if (h.done() || e.stopRequested) {
        const uint64_t id = e.id;
        Finish(index);
        // Whoever waits for this routine goes on in the same frame.
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& w = entries[i];
            if (!w.finished && !w.executing && w.handle && w.handle.promise().wait == RoutineWait::Routine &&
                w.handle.promise().waitRoutine == id && Object::Resolve(w.host))
                Resume(i);
        }
    }
}

void RoutineScheduler::ResumeReady() {
    const size_t count = entries.size();  // routines started during this step wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (e.finished || e.executing) continue;
        if (!Object::Resolve(e.host)) {
            Finish(i);
            continue;
        }
        if (Ready(e)) Resume(i);
    }
    if (depth == 0) Compact();
}

void RoutineScheduler::Compact() {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.finished; }),
                  entries.end());
}

}  // namespace engine
