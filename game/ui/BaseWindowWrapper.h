#pragma once
// Between BaseWindow and each concrete window: the window's name from its class, and a static
// accessor to its instance (class MainWindow : public BaseWindowWrapper<MainWindow>).
#include <string>

#include "engine/object/Ref.h"
#include "engine/object/TypeName.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

namespace scour {

template <class T>
class BaseWindowWrapper : public BaseWindow {
  public:
    std::string WinName() const override { return engine::TypeNameOf<T>(); }

    // The window from WindowMgr (made on first request); null when it cannot be made.
    static T* Instance() {
        if (!instance_)
            instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(engine::TypeNameOf<T>()));
        return instance_.Get();
    }

  private:
    static inline engine::Ref<T> instance_;
};

}  // namespace scour
