/*
 * Forwards registrations to the one Send instance and lets a MsgRegistration holder undo its own
 * with the same type and callback.
 */
#include "game/bus/Send.h"

#include <utility>

namespace scour {

void Send::RegisterMsg(SendType _type, BroadcastCallBack _callback) {
    Instance().BaseRegisterMsg(_type, _callback);
}

MsgRegistration Send::Register(SendType _type, BroadcastCallBack _callback) {
    if (!Instance().BaseRegisterMsg(_type, _callback)) return {};
    return MsgRegistration(_type, _callback);
}

void MsgRegistration::Reset() {
    // Cleared before the call, so a repeated Reset does nothing.
    if (!std::exchange(active, false)) return;
    Send::UnregisterMsg(type, callback);
}

void Send::UnregisterMsg(SendType _type, BroadcastCallBack _callback) {
    Instance().BaseUnregisterMsg(_type, _callback);
}

}  // namespace scour
