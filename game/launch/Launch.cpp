#include "game/launch/Launch.h"

#include <clocale>
#include <locale>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "game/core/CoDelegator.h"
#include "game/flow/GameStateMgr.h"
#include "game/gameplay/PlayerMgr.h"
#include "game/level/EnviromentMgr.h"
#include "game/level/InstantiateMgr.h"
#include "game/level/LevelMgr.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/GradeMgr.h"
#include "game/meta/LookMgr.h"
#include "game/meta/ScoreMgr.h"
#include "game/meta/SettingsMgr.h"
#include "game/meta/ShopMgr.h"
#include "game/meta/SignMgr.h"
#include "game/meta/TaskMgr.h"
#include "game/resources/SoundMgr.h"
#include "game/tables/RefDataMgr.h"
#include "game/ui/Util.h"

namespace scour {

void Launch::Awake() {
    // A second Launch (say, in a level scene) would run the whole start-up again.
    if (!KeepAsInstance()) return;
    engine::Log::Info(" Launch Awake Begin......");
    engine::Log::Info(fmt::format(" {} Version:{}", FRAMEWORK, FRAMEWORK_VERSION));
    // Numbers and dates follow en-US everywhere: a decimal point, never a comma.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    Util::AddMissingComponent<CoDelegator>(GetGameObject());
    // A CoDelegator that woke elsewhere first makes this one a duplicate, which takes the startup
    // object with it: start-up then has nothing left to configure here.
    if (GetGameObject().IsDestroyed()) return;
    Util::AddMissingComponent<SoundMgr>(GetGameObject());
    if (GetGameObject().IsDestroyed()) return;
    // Every button's press sounds (through the effect channel and its cool-down).
    engine::Button::SetClickObserver([](engine::Button&) { SoundMgr::Instance().PlaySound(SoundMgr::CLICK); });
    engine::Screen::SetNeverSleep(true);
    engine::DontDestroyOnLoad(GetGameObject());
}

void Launch::InitClient() {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    RefDataMgr::Instance().InitBasic();
    InitLogic();
}

void Launch::InitLogic() {
    LevelMgr::Instance().Init();  // opens the preference store, starts loading the stored level
    InstantiateMgr::Instance();   // made here; the level flow calls it later
    EnviromentMgr::Instance().Init();
    PlayerMgr::Instance().InitMsg();
    // The meta layer, for the title window's shop and sign-in: the shop listens before the tasks are
    // made, so a task already reached when it is made unlocks its items.
    CurrencyMgr::Instance().Init();
    GradeMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    ShopMgr::Instance().Init();
    ShopMgr::Instance().UnLockFreeItems();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    LookMgr::Instance().Init();  // the sponge wears the shop's item in use
    SoundMgr::Instance().SetMusicOn(SettingsMgr::Instance().OpenMusic());
    SoundMgr::Instance().SetSoundOn(SettingsMgr::Instance().OpenSound());
    engine::Haptics::SetEnabled(SettingsMgr::Instance().OpenVirate());
}

void Launch::Update() {
    PlayerMgr::Instance().OnUpdate();
}

}  // namespace scour
