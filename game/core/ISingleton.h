#pragma once

namespace scour {

// The empty root of every plain singleton.
class ISingleton {
  public:
    ISingleton() = default;
    virtual ~ISingleton() = default;
};

}  // namespace scour
