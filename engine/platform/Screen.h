#pragma once
// Screen size in pixels and the keep-awake switch; the backend applies them.
#include "engine/base/RuntimeContext.h"

namespace engine {

struct ScreenState {
    int width = 720;
    int height = 1280;
    bool neverSleep = false;
};

class Screen {
  public:
    static int Width() { return S().width; }
    static int Height() { return S().height; }
    static void SetSize(int w, int h) {
        S().width = w;
        S().height = h;
    }
    static bool NeverSleep() { return S().neverSleep; }
    static void SetNeverSleep(bool v) { S().neverSleep = v; }

  private:
    static ScreenState& S() { return *Ctx().screen; }
};

}  // namespace engine
