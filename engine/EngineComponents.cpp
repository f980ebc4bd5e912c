/*
 * Registers AudioSource with ComponentRegistry under the name "AudioSource", so it can be found by
 * that string.
 */
#include "engine/EngineComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine
