#pragma once

namespace scour {

// Registers every component type of the game (and of the runtime) with the component registry, so
// that scenes and templates can name them. Called once at start-up, before the first scene loads.
void RegisterGameComponents();

}  // namespace scour
