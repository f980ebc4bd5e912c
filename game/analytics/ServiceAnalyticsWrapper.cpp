/*
 * Stands between the provider and the client, with state that is either waiting, initialized or
 * disabled. While waiting, events go into a queue; Initialize with consent starts the client,
 * empties the queue in order and lets later events through directly. A refusal clears the queue
 * and sets a flag that the two public Track methods check first.
 */
#include "game/analytics/ServiceAnalyticsWrapper.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/analytics/DesignEvent.h"
#include "game/analytics/ProgressEvent.h"
#include "game/analytics/ZephLog.h"

namespace scour {

bool ServiceAnalyticsWrapper::Initialize(bool consent) {
    if (!consent) {
        Disable();
        return state->initialized;
    }
    StartClient();
    ZephLog::Log(TAG, fmt::format("sending {} queued events", state->queued.size()));
    // The client is started by now, as Track needs it. The initialized flag is still false on a
    // first start, so an event arriving during this loop joins the back of the queue and keeps its
    // turn.
    while (!state->queued.empty()) {
        auto event = std::move(state->queued.front());
        state->queued.pop_front();
        event->Track();
    }
    state->initialized = true;
    return state->initialized;
}

void ServiceAnalyticsWrapper::Disable() {
    ZephLog::Log(TAG, "the analytics client is disabled: the player gave no consent");
    // Nothing sets this back to false, so a refusal holds even if Initialize is called again.
    state->disabled = true;
    state->queued.clear();
}

void ServiceAnalyticsWrapper::StartClient() {
    // A client already in the world is reused and renamed, so a second one is not created.
    ServiceAnalyticsClient* client = engine::FindObjectOfType<ServiceAnalyticsClient>();
    if (!client) {
        engine::GameObject* go = engine::GameObject::Create(ServiceAnalyticsClient::OBJECT_NAME);
        go->AddComponent<ServiceAnalyticsClient>();
        go->SetActive(true);
    } else {
        client->GetGameObject().SetName(ServiceAnalyticsClient::OBJECT_NAME);
    }
    ServiceAnalyticsClient::Initialize();
    ZephLog::Log("ZephSDKBundle", "Initializing the analytics client");
}

void ServiceAnalyticsWrapper::TrackProgressEvent(ProgressionStatus status, const std::string& progress,
                                                 std::optional<int32_t> score) {
    if (state->disabled) return;
    Track(std::make_unique<ProgressEvent>(status, progress, score), ProgressionStatusName(status));
}

void ServiceAnalyticsWrapper::TrackDesignEvent(const std::string& eventName,
                                               std::optional<float> eventValue) {
    if (state->disabled) return;
    Track(std::make_unique<DesignEvent>(eventName, eventValue), eventName);
}

// Takes ownership: a sent event is destroyed on return, a queued one lives until Initialize sends
// it or Disable clears it. The name is only for the log.
void ServiceAnalyticsWrapper::Track(std::unique_ptr<ServiceAnalyticsEvent> event, const std::string& name) {
    if (state->initialized) {
        ZephLog::Log(TAG, fmt::format("sending the event {}", name));
        event->Track();
        return;
    }
    ZephLog::Log(TAG, fmt::format("the analytics client is not initialized; the event {} is queued", name));
    state->queued.push_back(std::move(event));
}

}  // namespace scour
