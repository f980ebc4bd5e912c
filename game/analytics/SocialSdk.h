#pragma once
// Our own stand-in for the social SDK package: the bundle only starts it.
namespace scour {

class SocialSdk {
  public:
    // Logs that it started (a debug line); a second call does nothing.
    static void Initialize();
    static bool IsInitialized() { return _initialized; }

  private:
    static inline bool _initialized = false;
};

}  // namespace scour
