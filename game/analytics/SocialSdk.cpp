/*
 * Sets a started flag once per runtime and writes one debug line.
 */
#include "game/analytics/SocialSdk.h"

#include "engine/log/Log.h"

namespace scour {

void SocialSdk::Initialize() {
    if (initialized->started) return;
    initialized->started = true;
    engine::Log::Debug("SocialSdk: started");
}

}  // namespace scour
