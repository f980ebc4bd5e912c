#pragma once
// Our own stand-in for the attribution service's client package: a component that, when created, takes
// its app token from the bundle (SDKBundle::getToken) and starts, unless `startManually` is set. An
// empty token is a missing-field error and the client stays off. The token is never logged.
#include <string>

#include "engine/core/Component.h"

namespace scour {

class AttributionClient : public engine::Component {
  public:
    // The client's own settings, set on the object by the authors.
    bool startManually = false;
    std::string environment = "sandbox";  // "sandbox" or "production"
    std::string logLevel = "info";
    bool eventBuffering = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;

    void Awake() override;

    bool IsStarted() const { return started; }

  private:
    bool started = false;
    std::string appToken;
};

}  // namespace scour
