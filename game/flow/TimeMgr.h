#pragma once
// Time stamps and the current date text.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

#include "game/bus/Value.h"
#include "game/core/Singleton.h"

namespace scour {

class TimeMgr : public Singleton<TimeMgr> {
  public:
    // Time since 1970-01-01 00:00:00 UTC, in seconds when bflag is true, in milliseconds otherwise,
    // rounded to the nearest integer (a half to the even neighbour).
    static int64_t GetTimeStamp(bool bflag);
    static int64_t TimeStampOf(std::chrono::system_clock::time_point when, bool bflag);

    // The local date and time in the general en-US form: "12/18/2026 9:46:05 AM".
    static std::string GetTimeDesc();
    static std::string FormatGeneral(const std::tm& local);

    // Registers OnTimeUpdate for TimeUpdate on the bus; Clear unregisters it.
    void Init();
    void Clear();
    // Nothing sends TimeUpdate; the handler reads nothing, so an empty payload is fine.
    void OnTimeUpdate(const Payload& objs);

    float curTime = 0;

  private:
    friend class Singleton<TimeMgr>;
    TimeMgr() = default;
};

}  // namespace scour
