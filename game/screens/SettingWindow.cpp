/*
 * Shows three on/off switches and applies a press at once. Each click handler flips the stored
 * setting, passes the new value to the system that acts on it, then calls Refresh to redraw all
 * the switches. No switch state is kept in the window: SettingsMgr holds it, and both the handlers
 * and Refresh read it from there. InitCtrl has to run before InitMsg, which can only hook up
 * buttons already found.
 */
#include "game/screens/SettingWindow.h"

#include <string>

#include "engine/platform/Haptics.h"
#include "engine/ui/Image.h"
#include "game/meta/SettingsMgr.h"
#include "game/resources/SoundMgr.h"
#include "game/ui/Util.h"

namespace scour {

void SettingWindow::InitCtrl() {
    btnMusic = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnMusic");
    btnVibrate = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnVibrate");
    txtMusic = Util::GetChildControl<engine::Text>(&GetGameObject(), "Root/btnMusic/Label");
    txtVibrate = Util::GetChildControl<engine::Text>(&GetGameObject(), "Root/btnVibrate/Label");
    btnSound = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnSound");
    txtSound = Util::GetChildControl<engine::Text>(&GetGameObject(), "Root/btnSound/Label");
}

void SettingWindow::InitMsg() {
    if (btnMusic) btnMusic->onClick.AddListener<&SettingWindow::OnBtnMusicClick>(this);
    if (btnVibrate) btnVibrate->onClick.AddListener<&SettingWindow::OnBtnVibrateClick>(this);
    if (btnSound) btnSound->onClick.AddListener<&SettingWindow::OnBtnSoundClick>(this);
}

// Mirrors InitMsg line for line. A listener added there needs its removal here, or it would stay
// on the button and fire twice per press once InitMsg runs again.
void SettingWindow::ClearMsg() {
    if (btnMusic) btnMusic->onClick.RemoveListener<&SettingWindow::OnBtnMusicClick>(this);
    if (btnVibrate) btnVibrate->onClick.RemoveListener<&SettingWindow::OnBtnVibrateClick>(this);
    if (btnSound) btnSound->onClick.RemoveListener<&SettingWindow::OnBtnSoundClick>(this);
}

void SettingWindow::OnBtnMusicClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenMusic(!settings.OpenMusic());
    // Reads the setting back after the flip, so the sound channel follows what SettingsMgr now
    // holds; read before the flip, it would get the old value.
    SoundMgr::Instance().SetMusicOn(settings.OpenMusic());
    Refresh();
}

void SettingWindow::OnBtnSoundClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenSound(!settings.OpenSound());
    SoundMgr::Instance().SetSoundOn(settings.OpenSound());
    Refresh();
}

void SettingWindow::OnBtnVibrateClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenVirate(!settings.OpenVirate());
    engine::Haptics::SetEnabled(settings.OpenVirate());
    Refresh();
}

namespace {

// Draws one switch. Label and button are handled apart, so a missing one does not keep the other
// from being drawn.
void ShowSwitch(engine::Button* button, engine::Text* label, bool on, const char* name) {
    if (label) {
        // The name is made a std::string first because two plain C strings can't be joined with +.
        // "MUSIC" and true give "MUSIC: ON".
        label->SetText(std::string(name) + (on ? ": ON" : ": OFF"));
        label->SetColor(on ? SettingWindow::ON_LABEL_COLOUR : SettingWindow::OFF_LABEL_COLOUR);
    }
    if (!button) return;
    if (auto* fill = button->GetGameObject().GetComponent<engine::Image>())
        fill->SetColor(on ? SettingWindow::ON_COLOUR : SettingWindow::OFF_COLOUR);
}

}  // namespace

void SettingWindow::Refresh() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    ShowSwitch(btnMusic.Get(), txtMusic.Get(), settings.OpenMusic(), "MUSIC");
    ShowSwitch(btnSound.Get(), txtSound.Get(), settings.OpenSound(), "SOUND");
    ShowSwitch(btnVibrate.Get(), txtVibrate.Get(), settings.OpenVirate(), "VIBRATION");
}

}  // namespace scour
