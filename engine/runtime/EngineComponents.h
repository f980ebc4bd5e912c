#pragma once

namespace engine {

// Registers the runtime's own component types (AudioSource, ...) so that scenes can name them.
void RegisterEngineComponents();

}  // namespace engine
