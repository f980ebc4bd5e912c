/*
 * Each getter and setter pair shares one LocalSave key and keeps no copy here, so the store alone
 * holds the switches.
 */
#include "game/meta/SettingsMgr.h"

#include "game/resources/LocalSave.h"

namespace scour {

bool SettingsMgr::OpenMusic() const {
    return LocalSave::GetBool(MUSIC_KEY, true);
}

void SettingsMgr::SetOpenMusic(bool value) {
    LocalSave::SetBool(MUSIC_KEY, value);
}

bool SettingsMgr::OpenSound() const {
    return LocalSave::GetBool(SOUND_KEY, true);
}

void SettingsMgr::SetOpenSound(bool value) {
    LocalSave::SetBool(SOUND_KEY, value);
}

bool SettingsMgr::OpenVirate() const {
    return LocalSave::GetBool(VIRATE_KEY, true);
}

// Only stores the switch; engine::Haptics gets its value through SetEnabled, as Launch::InitLogic
// does at start-up.
void SettingsMgr::SetOpenVirate(bool value) {
    LocalSave::SetBool(VIRATE_KEY, value);
}

}  // namespace scour
