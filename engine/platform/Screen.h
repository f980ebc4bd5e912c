#pragma once
// Screen size in pixels and the keep-awake switch; the backend applies them.

namespace engine {

class Screen {
  public:
    static int Width() { return width; }
    static int Height() { return height; }
    static void SetSize(int w, int h) {
        width = w;
        height = h;
    }
    static bool NeverSleep() { return neverSleep; }
    static void SetNeverSleep(bool v) { neverSleep = v; }

  private:
    static inline int width = 720;
    static inline int height = 1280;
    static inline bool neverSleep = false;
};

}  // namespace engine
