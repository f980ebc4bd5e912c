#pragma once
// One instance per runtime: made on first read while a runtime runs and destroyed with that runtime
// (engine::StateSlots), last made first. A new runtime starts with none. Main thread only, no lock.
#include "engine/base/StateSlots.h"
#include "game/core/ISingleton.h"

namespace scour {

template <class T>
class Singleton : public ISingleton {
  public:
    static T& Instance() {
        // The maker is a member of Singleton<T>, which T names as its friend when its constructor is private.
        return instance.Get([]() -> T* { return new T(); });
    }

  protected:
    Singleton() = default;

  private:
    static inline engine::RuntimeLocal<T> instance;
};

}  // namespace scour
