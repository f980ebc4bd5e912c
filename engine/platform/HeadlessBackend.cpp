/*
 * Advances input by one frame per Poll, from the script when there is one.
 */
#include "engine/platform/HeadlessBackend.h"

#include "engine/input/Input.h"

namespace engine {

bool HeadlessBackend::Poll() {
    Input::BeginFrame();
    bool go = true;
    if (input) {
        input->Step();
        go = !input->QuitRequested();
    }
    // DrivePointer comes first so that it still runs on the frame that quits.
    return DrivePointer() && go;
}

}  // namespace engine
