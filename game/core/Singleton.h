#pragma once
// A process-wide instance created on first read and never destroyed (main thread only, no lock).
#include "game/core/ISingleton.h"

namespace scour {

template <class T>
class Singleton : public ISingleton {
  public:
    static T& Instance() {
        if (!_instance) _instance = new T();  // lives for the rest of the process
        return *_instance;
    }

  protected:
    Singleton() = default;

  private:
    static inline T* _instance = nullptr;
};

}  // namespace scour
