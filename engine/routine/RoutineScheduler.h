#pragma once
// Runs the routines of every host: starts them, resumes those whose wait is over once per frame,
// stops them by handle, by routine, by name or with their host.
//
// Each routine has a slot; slots are reused once a routine has ended, and every index into them carries
// the routine's id as well, so a stale index never reaches the routine that took the slot over. A
// routine that waits on another is parked on it (out of the frame's checks) and is woken when that one
// ends: at once, within the same step, when it finishes or stops itself; at the next routine step when
// it is stopped from outside or with its host. The routines of a host are linked with one another, so
// stopping them costs that host's routines only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/routine/IdMap.h"
#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler {
  public:
    static RoutineScheduler& Get();
    RoutineScheduler() = default;
    ~RoutineScheduler();  // ends every routine still running
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait before returning.
    RoutineHandle Start(ObjectHandle host, Routine routine);
    void Stop(uint64_t id);
    void StopByName(ObjectHandle host, std::string_view name);
    void StopAll(ObjectHandle host);
    bool IsRunning(uint64_t id) const;
    size_t RunningCount() const;

    // The frame's routine step.
    void ResumeReady();

  private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // A place in a circular list of slots (oldest first; the head's prev is the newest).
    struct Link {
        uint32_t prev = kNone;
        uint32_t next = kNone;
    };
    struct Entry {
        uint64_t id = 0;  // 0: a free slot
        Routine::Handle handle;
        ObjectHandle host;
        bool executing = false;
        bool stopRequested = false;
        bool ended = false;        // ended, waking its waiters; the slot is freed right after
        uint32_t awaited = kNone;  // the slot this routine is parked on
    };
    // The lists a slot is in, apart from the entry: the frame's pass reads only the entries.
    struct Links {
        uint32_t firstWaiter = kNone;  // the routines parked on this one
        Link waiterLink;               // among the routines parked on the same routine
        Link hostLink;                 // among the routines of the same host
    };
    // A slot in the order of starting; stale once that slot holds another routine.
    struct Ref {
        uint32_t slot;
        uint64_t id;
    };

    static uint64_t HostKey(ObjectHandle host);
    uint32_t Allocate();
    void Push(uint32_t& head, uint32_t slot, Link Links::*link);
    void Remove(uint32_t& head, uint32_t slot, Link Links::*link);
    void LinkHost(uint32_t slot);
    void UnlinkHost(uint32_t slot);
    void Park(uint32_t slot);
    void Unpark(uint32_t slot);
    void Resume(uint32_t slot);
    // Ends the routine: unlinks it, destroys its frame, then wakes its waiters, resuming them at once
    // when resumeWaiters is set and leaving them for the next step otherwise, and frees the slot.
    void End(uint32_t slot, bool resumeWaiters);
    // Stops the host's routines, only those of that name when name is given.
    void StopOfHost(ObjectHandle host, const std::string_view* name);
    bool Ready(const Entry& e) const;
    void Compact();

    std::vector<Entry> slots;
    std::vector<Links> links;  // one per slot
    std::vector<uint32_t> freeSlots;
    std::vector<Ref> order;    // every routine in the order of starting, and the stale refs of ended ones
    size_t staleRefs = 0;      // how many refs of order are stale
    std::vector<Ref> pending;  // the routines a stop of a host is going through, used as a stack
    IdMap byId;                // routine id -> slot, for the routines that have not ended
    IdMap hostFirst;           // host -> the slot of its oldest routine
    int depth = 0;
};

}  // namespace engine
