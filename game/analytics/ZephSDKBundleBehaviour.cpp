/*
 * Starts the analytics bundle from a scene object. Awake runs through checks that can each end the
 * start-up: the object's place in the scene, the settings and an earlier instance. Only then does
 * it claim _instance, set up logging, add the attribution client and start the analytics.
 * _instance also decides which copy answers a resume.
 */
#include "game/analytics/ZephSDKBundleBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AttributionClient.h"
#include "game/analytics/SDKBundle.h"
#include "game/analytics/ServiceAnalyticsClient.h"
#include "game/analytics/ZephLog.h"

namespace scour {

void ZephSDKBundleBehaviour::Awake() {
    if (GetGameObject().GetTransform().Parent()) {
        ZephLog::LogE(
            TAG, "the bundle's object \"" + GetGameObject().Name() +
                     "\" has to sit at the root level of its scene; the analytics bundle does not start");
        return;
    }
    auto loading = SDKBundleSettings::Load();
    if (!loading.settings) {
        // A damaged asset has said what is wrong with it already.
        if (loading.result == SDKBundleSettings::LoadResult::Missing)
            ZephLog::LogE(TAG, "Can't find ZephSDKBundle Settings file.");
        return;
    }
    _Settings = std::move(loading.settings);
    // The first bundle wins. The return keeps this copy from taking over _instance or starting the
    // analytics a second time.
    if (_instance) {
        engine::Destroy(&GetGameObject());
        return;
    }
    _instance = engine::Ref<ZephSDKBundleBehaviour>(this);
    engine::DontDestroyOnLoad(GetGameObject());
    // Inside this class ZephLogLevel means the member, not the type. It is set before the steps
    // below so that their lines already follow the chosen level.
    ZephLog::Initialize(ZephLogLevel);
    // A client the authors already placed on the object is kept rather than doubled.
    if (SDKBundle::IsEnableAttribution() && !GetGameObject().GetComponent<AttributionClient>())
        GetGameObject().AddComponent<AttributionClient>();
    InitializeAnalytics();
    // What runs, in one line; each part's own lines are at debug level.
    const auto* attribution = GetGameObject().GetComponent<AttributionClient>();
    const std::string events = _Settings->enableServiceAnalytics
                                   ? "events are kept in " + ServiceAnalyticsClient::EventsFile().string()
                                   : "no events are kept";
    const std::string standIns = attribution && attribution->IsStarted()
                                     ? "the attribution and social services are stand-ins that send nothing"
                                     : "the social service is a stand-in that sends nothing";
    engine::Log::Info("analytics: " + events + "; " + standIns);
}

void ZephSDKBundleBehaviour::InitializeAnalytics() {
    ZephLog::Log(TAG, "Initializing Analytics");
    // Dereferences the optional, so Awake must have stored the settings first.
    AnalyticsManager::Initialize(*_Settings, true);
}

void ZephSDKBundleBehaviour::OnApplicationPause(bool pause) {
    // Only the bundle that started reports: a copy that stopped at start-up has nothing running.
    if (!pause && _instance.Get() == this) AnalyticsManager::OnApplicationResume();
}

}  // namespace scour
