#pragma once

namespace scour {

// Registers every component type of the game with the component registry (the runtime registers its own), so
// that scenes and templates can name them. Called once at start-up, before the first scene loads.
void RegisterGameComponents();

}  // namespace scour
