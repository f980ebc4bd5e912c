#include "engine/platform/HeadlessBackend.h"

#include "engine/input/Input.h"

namespace engine {

bool HeadlessBackend::Poll() {
    Input::BeginFrame();
    if (!input) return true;
    input->Step();
    return !input->QuitRequested();
}

}  // namespace engine
