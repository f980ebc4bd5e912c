#pragma once
// Runs the routines of every host: starts them, resumes those whose wait is over once per frame,
// stops them by handle, by routine, by name or with their host.
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler {
  public:
    static RoutineScheduler& Get();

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
    struct Entry {
        uint64_t id;
        Routine::Handle handle;
        ObjectHandle host;
        bool executing = false;
        bool stopRequested = false;
        bool finished = false;
    };

    const Entry* FindEntry(uint64_t id) const;
    void Resume(size_t index);
    void Finish(size_t index);
    bool Ready(const Entry& e) const;
    void Compact();

    std::vector<Entry> entries;
    int depth = 0;
};

}  // namespace engine
