/*
 * Registers the engine's component types, then the game's, each under a text name; SoundMgr also
 * registers playCD as a field, bound to the member of that name.
 */
#include "game/core/GameRegistry.h"

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "game/core/CoDelegator.h"
#include "game/core/Launch.h"
#include "game/resources/SoundMgr.h"

namespace scour {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    engine::RegisterEngineComponents();
    ComponentRegistry::Register<Launch>("Launch");
    ComponentRegistry::Register<CoDelegator>("CoDelegator");
    ComponentRegistry::Register<SoundMgr>("SoundMgr").Field("playCD", &SoundMgr::playCD);
}

}  // namespace scour
