#pragma once
// The game's message bus. Managers register in Init/InitMsg and unregister in Clear/ClearMsg with an
// equal handler; windows hold MsgRegistration handles (Send::Register) that unregister when they go.
// A handler whose receiver is a runtime object (a component) is dropped when the object is destroyed.
//
//   Send::RegisterMsg(SendType::ChangeCa, BroadcastCallBack::Of<&EnviromentMgr::ChangeCa>(this));
//   Send::SendMsg(SendType::ChangeCa, {"Up"});
//   Send::SendMsg(SendType::OnGameStart);  // the shared empty payload
#include "game/bus/BaseSend.h"
#include "game/bus/BroadcastCallBack.h"
#include "game/bus/MsgRegistration.h"
#include "game/bus/SendType.h"
#include "game/bus/Value.h"

namespace scour {

class Send : public BaseSend<SendType, Send> {
  public:
    static void RegisterMsg(SendType _type, BroadcastCallBack _callback);
    // Registers and hands back a holder that unregisters when it goes. Empty (inactive) when the
    // handler was registered for the message already, so that ending it leaves the first one alone.
    [[nodiscard]] static MsgRegistration Register(SendType _type, BroadcastCallBack _callback);
    static void UnregisterMsg(SendType _type, BroadcastCallBack _callback);
    static void SendMsg(SendType _type, const Payload& _objs) { Instance().BaseSendMsg(_type, _objs); }
    static void SendMsg(SendType _type) { SendMsg(_type, EmptyPayload()); }

  private:
    friend class Singleton<Send>;
    Send() = default;
};

}  // namespace scour
