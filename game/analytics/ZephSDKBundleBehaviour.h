#pragma once
// The analytics bundle's start-up component, on the bundle's own object at the top level of a scene
// (assets/scenes/Launch.json). When created it loads the settings, keeps itself across scene loads,
// sets the bundle's log level, adds the attribution client when attribution is on and starts the
// analytics. A second bundle object destroys itself. Leaving a pause reports a resume.
#include <optional>

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "game/analytics/SDKBundleSettings.h"
#include "game/analytics/ZephLogLevel.h"

namespace scour {

class ZephSDKBundleBehaviour : public engine::Component {
  public:
    static constexpr const char* TAG = "ZephSDKBundle";

    // Set by the authors on the object.
    scour::ZephLogLevel ZephLogLevel = scour::ZephLogLevel::ERROR;

    void Awake() override;
    void OnApplicationPause(bool pause) override;

    static ZephSDKBundleBehaviour* Instance() { return _instance.Get(); }
    const std::optional<SDKBundleSettings>& Settings() const { return _Settings; }

  private:
    void InitializeAnalytics();

    static inline engine::Ref<ZephSDKBundleBehaviour> _instance;
    std::optional<SDKBundleSettings> _Settings;
};

}  // namespace scour
