#include "game/analytics/SocialSdk.h"

#include "engine/log/Log.h"

namespace scour {

void SocialSdk::Initialize() {
    if (_initialized) return;
    _initialized = true;
    engine::Log::Debug("SocialSdk: started");
}

}  // namespace scour
