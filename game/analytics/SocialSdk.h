#pragma once
// Our own stand-in for the social SDK package: the bundle only starts it.
#include "engine/base/StateSlots.h"

namespace scour {

class SocialSdk {
  public:
    // Logs that it started (a debug line); a second call in the same runtime does nothing.
    static void Initialize();
    static bool IsInitialized() { return initialized->started; }

  private:
    struct Started {
        bool started = false;
    };
    static inline engine::RuntimeLocal<Started> initialized;
};

}  // namespace scour
