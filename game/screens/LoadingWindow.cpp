/*
 * Keeps the latest loading progress heard on the bus in lastProgress, from InitMsg's registration
 * until ClearMsg drops it.
 */
#include "game/screens/LoadingWindow.h"

#include "game/bus/Send.h"

namespace scour {

void LoadingWindow::InitMsg() {
    msgs.push_back(Send::Register(SendType::LoadingProgress,
                                  BroadcastCallBack::Of<&LoadingWindow::OnLoadingProgress>(this)));
}

void LoadingWindow::OnLoadingProgress(const Payload& objs) {
    lastProgress = Arg(objs, 0).AsFloat();
}

}  // namespace scour
