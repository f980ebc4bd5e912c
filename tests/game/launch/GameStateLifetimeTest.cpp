// The game's state lives with the runtime: whatever one runtime leaves behind (a manager's fields, a
// message registration, a handler on an analytics event, a loaded table, a set clock, queued events,
// switches) is gone in the next one, so an editor's reload or the next test in the same process starts
// clean. Each row leaves one kind of state and then asks whether it is there.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include "engine/runtime/Runtime.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/SDKBundle.h"
#include "game/analytics/ServiceAnalyticsWrapper.h"
#include "game/analytics/SocialSdk.h"
#include "game/analytics/ZephLog.h"
#include "game/bus/Send.h"
#include "game/flow/BattleMgr.h"
#include "game/meta/Clock.h"
#include "game/tables/BaseRefDataMgr.h"
#include "game/tables/RefDataMgr.h"
#include "game/tables/RefShop.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

// Outlives every runtime of the test: a handler left on the bus would still reach it.
struct Listener {
    int heard = 0;
    void On(const Payload&) { ++heard; }
};
Listener listener;

struct Leftover {
    const char* what;
    std::function<void()> leave;
    std::function<bool()> isThere;
};

const Leftover LEFTOVERS[] = {
    {"a manager's field", [] { BattleMgr::Instance().state = BattleState::Game; },
     [] { return BattleMgr::Instance().state == BattleState::Game; }},
    {"a message registration",
     [] { Send::RegisterMsg(SendType::TimeUpdate, BroadcastCallBack::Of<&Listener::On>(&listener)); },
     [] {
         listener.heard = 0;
         Send::SendMsg(SendType::TimeUpdate);
         return listener.heard > 0;
     }},
    {"a handler on an analytics event",
     [] { AnalyticsManager::OnGameFinishedEvent().Add([](bool, float, const std::string&, const EventProperties*) {}); },
     [] { return AnalyticsManager::OnGameFinishedEvent().HasHandlers(); }},
    {"a game started for analytics", [] { AnalyticsManager::TrackGameStarted("1", nullptr); },
     [] { return AnalyticsManager::HasGameStarted(); }},
    {"a queued analytics event", [] { ServiceAnalyticsWrapper::TrackDesignEvent("shop_open", 1.0f); },
     [] { return ServiceAnalyticsWrapper::QueuedCount() > 0; }},
    {"the social SDK started", [] { SocialSdk::Initialize(); }, [] { return SocialSdk::IsInitialized(); }},
    {"the bundle's log switch", [] { ZephLog::DisableLogs(); }, [] { return !ZephLog::IsLogsEnabled(); }},
    {"the attribution token",
     [] {
         SDKBundleSettings settings;
         settings.attributionAndroidToken = "token";
         SDKBundle::UpdateAttributionToken(settings);
     },
     [] { return !SDKBundle::token().empty(); }},
    {"a loaded table", [] { (*RefShop::cacheMap)[7].ItemId = 7; }, [] { return !RefShop::cacheMap->empty(); }},
    {"a table load still pending", [] { ++*RefDataMgr::pendings; }, [] { return *RefDataMgr::pendings != 0; }},
    {"a set clock", [] { Clock::SetNow(Clock::LocalTime(2001, 2, 3)); },
     [] { return Clock::Today() == std::chrono::year_month_day{std::chrono::year(2001), std::chrono::month(2),
                                                                 std::chrono::day(3)}; }},
};

void PrintTo(const Leftover& row, std::ostream* os) {
    *os << row.what;
}

class GameStateLifetime : public ::testing::TestWithParam<Leftover> {};

TEST_P(GameStateLifetime, WhatARuntimeLeavesIsGoneInTheNext) {
    const Leftover& row = GetParam();
    {
        engine::Runtime first;
        test::TestWorld world;
        ASSERT_FALSE(row.isThere()) << row.what << ": a fresh runtime starts without it";
        row.leave();
        ASSERT_TRUE(row.isThere()) << row.what << ": the check sees it in the runtime that left it";
    }
    engine::Runtime next;
    test::TestWorld world;
    EXPECT_FALSE(row.isThere()) << row.what << " outlived its runtime";
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameStateLifetime, ::testing::ValuesIn(LEFTOVERS),
                         [](const ::testing::TestParamInfo<Leftover>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
}  // namespace scour
