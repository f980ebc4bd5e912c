/*
 * Ties the type names used in scenes and templates to C++ classes, and key names to the members
 * they fill. A type is registered by name alone, by name with a chain of Field calls, or by a
 * static Register function of its own class. It all runs in one straight pass without conditions.
 */
#include "game/launch/GameRegistry.h"

#include "engine/core/ComponentRegistry.h"
#include "game/analytics/AttributionClient.h"
#include "game/analytics/ServiceAnalyticsClient.h"
#include "game/analytics/ZephSDKBundleBehaviour.h"
#include "game/core/CoDelegator.h"
#include "game/core/EnumField.h"
#include "game/launch/Launch.h"
#include "game/gameplay/CleanFlash.h"
#include "game/gameplay/FlyLook.h"
#include "game/gameplay/Stain.h"
#include "game/gameplay/TriggerProxy.h"
#include "game/resources/SoundMgr.h"
#include "game/screens/BattleWindow.h"
#include "game/screens/BinLook.h"
#include "game/screens/GameOverWindow.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/PauseWindow.h"
#include "game/screens/SettingWindow.h"
#include "game/screens/ShopWindow.h"
#include "game/screens/SignWindow.h"
#include "game/screens/Guidance.h"
#include "game/screens/RoomProgress.h"
#include "game/ui/AnimText.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"

namespace scour {

// The quoted strings are the link to the data, apart from the C++ identifiers: a class may be
// renamed in code if its string stays, but a changed string no longer matches data that uses the
// old one. A new component type needs its own line here.
void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Launch>("Launch");
    // Launch::Awake also asks for CoDelegator and SoundMgr in code, through AddMissingComponent.
    ComponentRegistry::Register<CoDelegator>("CoDelegator");
    ComponentRegistry::Register<TriggerProxy>("TriggerProxy");
    // The member pointer is checked by the compiler, so removing `percent` stops the build here; a
    // misspelt key string would still compile.
    ComponentRegistry::Register<Stain>("Stain").Field("percent", &Stain::percent);
    ComponentRegistry::Register<SoundMgr>("SoundMgr").Field("playCD", &SoundMgr::playCD);

    // Each Field call applies to the type at the head of its chain, so a new line must go before
    // the semicolon.
    ComponentRegistry::Register<UIRootTwoD>("UIRootTwoD")
        .Field("normalCanvas", &UIRootTwoD::normalCanvas)
        .Field("modalCanvas", &UIRootTwoD::modalCanvas)
        .Field("tipCanvas", &UIRootTwoD::tipCanvas)
        .Field("systemCanvas", &UIRootTwoD::systemCanvas);
    ComponentRegistry::Register<WindowInfo>("WindowInfo")
        .Field("windowType", &WindowInfo::windowType)
        .Field("openAnimType", &WindowInfo::openAnimType)
        .Field("closeAnimType", &WindowInfo::closeAnimType)
        .Field("animTime", &WindowInfo::animTime)
        .Field("closeOnEmpty", &WindowInfo::closeOnEmpty)
        .Field("mask", &WindowInfo::mask)
        .Field("defaultPos", &WindowInfo::defaultPos)
        .Field("openPos", &WindowInfo::openPos)
        .Field("group", &WindowInfo::group);
    // These six classes keep their names and fields in their own Register functions, so look there
    // to change a key. A static member can also bind private members, which a Field call in this
    // function cannot.
    FlyLook::Register();
    CleanFlash::Register();
    AnimText::Register();
    Guidance::Register();
    RoomProgress::Register();
    BinLook::Register();

    // The windows: a template "ui/Win_<name>" carries one of these and a WindowInfo.
    ComponentRegistry::Register<LoadingWindow>("LoadingWindow");
    // No window type here binds fields of its own; the animation, mask and position settings are
    // bound on WindowInfo above.
    ComponentRegistry::Register<MainWindow>("MainWindow");
    ComponentRegistry::Register<BattleWindow>("BattleWindow");
    ComponentRegistry::Register<GameOverWindow>("GameOverWindow");
    ComponentRegistry::Register<PauseWindow>("PauseWindow");
    ComponentRegistry::Register<SettingWindow>("SettingWindow");

    // The analytics bundle and the service clients it starts.
    ComponentRegistry::Register<ZephSDKBundleBehaviour>("ZephSDKBundleBehaviour")
        .Field("ZephLogLevel", &ZephSDKBundleBehaviour::ZephLogLevel);
    ComponentRegistry::Register<ServiceAnalyticsClient>("ServiceAnalyticsClient");
    // Each key is spelled exactly like its member; a member added to the client is not bound until
    // it gets a Field line too.
    ComponentRegistry::Register<AttributionClient>("AttributionClient")
        .Field("startManually", &AttributionClient::startManually)
        .Field("environment", &AttributionClient::environment)
        .Field("logLevel", &AttributionClient::logLevel)
        .Field("eventBuffering", &AttributionClient::eventBuffering)
        .Field("sendInBackground", &AttributionClient::sendInBackground)
        .Field("launchDeferredDeeplink", &AttributionClient::launchDeferredDeeplink);
    // These two are windows like the group above and are registered the same way, by name alone.
    ComponentRegistry::Register<ShopWindow>("ShopWindow");
    ComponentRegistry::Register<SignWindow>("SignWindow");
}

}  // namespace scour
