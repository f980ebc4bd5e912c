#include "game/analytics/AttributionClient.h"

#include "game/analytics/SDKBundle.h"
#include "game/analytics/ZephLog.h"

namespace scour {

void AttributionClient::Awake() {
    appToken = SDKBundle::getToken();
    if (appToken.empty()) {
        ZephLog::LogE("AttributionClient",
                      "missing field attributionAndroidToken: no attribution token found in the SDKBundle "
                      "settings; the attribution client is not started");
        return;
    }
    if (startManually) return;
    // The configuration: the token with the environment, log level, buffering, background sending and
    // deferred deep links above. The stand-in keeps it in the component; nothing leaves the device.
    started = true;
    ZephLog::Log("ZephSDKBundle", "Initializing the attribution client (" + environment + ")");
}

}  // namespace scour
