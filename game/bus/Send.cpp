#include "game/bus/Send.h"

namespace scour {

void Send::RegisterMsg(SendType _type, BroadcastCallBack _callback) {
    Instance().BaseRegisterMsg(_type, _callback);
}

void Send::UnregisterMsg(SendType _type, BroadcastCallBack _callback) {
    Instance().BaseUnregisterMsg(_type, _callback);
}

void Send::SendMsg(SendType _type, const Payload& _objs) {
    Instance().BaseSendMsg(_type, _objs);
}

}  // namespace scour
