#pragma once
// A registration on the message bus that ends with its holder: windows and other short-lived
// receivers keep one per message instead of pairing RegisterMsg with UnregisterMsg by hand.
//
//   class ShopWindow {
//       std::vector<MsgRegistration> msgs;
//       void OnOpen() { msgs.push_back(Send::Register(SendType::GoldChange, Cb<&ShopWindow::OnGold>())); }
//   };  // the registrations end when the window goes (or msgs.clear() when it closes)
//
// Move-only. Ending it while a send runs behaves like UnregisterMsg at that moment.
#include <utility>

#include "game/bus/BroadcastCallBack.h"
#include "game/bus/SendType.h"

namespace scour {

class MsgRegistration {
  public:
    MsgRegistration() = default;
    MsgRegistration(SendType type, BroadcastCallBack callback)
        : type(type), callback(callback), active(true) {}
    ~MsgRegistration() { Reset(); }

    MsgRegistration(MsgRegistration&& o) noexcept
        : type(o.type), callback(o.callback), active(std::exchange(o.active, false)) {}
    MsgRegistration& operator=(MsgRegistration&& o) noexcept {
        if (this != &o) {
            Reset();
            type = o.type;
            callback = o.callback;
            active = std::exchange(o.active, false);
        }
        return *this;
    }
    MsgRegistration(const MsgRegistration&) = delete;
    MsgRegistration& operator=(const MsgRegistration&) = delete;

    // Unregisters now (nothing when already ended or empty).
    void Reset();
    bool Active() const { return active; }

  private:
    SendType type{};
    BroadcastCallBack callback = BroadcastCallBack::None();
    bool active = false;
};

}  // namespace scour
